#pragma once

#include <QCoroTask>

namespace quendra {

/// The library's entry point, called once by the host after it registered the platform services.
/// Finishes when the root application has been handed to the GUI toolkit.
QCoro::Task<> main();

} // namespace quendra
