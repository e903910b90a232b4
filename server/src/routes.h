#pragma once

namespace quendra::server {

class Router;

/// /login, /Login/register, /Login/updateuserdescription, /logout
void addAccountRoutes(Router &router);
/// /FocusItem (history), /FocusItem/list, /FocusItem/{id}, /FocusItem/updateindex, /FocusItem/setfocus
void addTaskRoutes(Router &router);
/// /Reward/points, /Reward/points/deduct, /Reward, /Reward/{id}, /Reward/pool
void addRewardRoutes(Router &router);
/// /api/Tip
void addTipRoutes(Router &router);
/// /api/Template, /api/Template/{id}, /api/Template/reorder
void addTemplateRoutes(Router &router);
/// /FocusItem/getmydataV2
void addSnapshotRoutes(Router &router);
/// /sync/changes, /sync/events
void addSyncRoutes(Router &router);

} // namespace quendra::server
