-- A database written by quendra-server at schema version 2 (PRAGMA user_version, before the
-- schema_version table), dumped with sqlite3 .dump. User 旧用户, password old-password-1; its
-- session token is Qpjp85Mg0Xpr7rHkRYiBnLv3QoKBwOVFAralNIKM0Fg; the server's clock read 2026-12-16T00:00:55Z.
PRAGMA foreign_keys=OFF;
BEGIN TRANSACTION;
CREATE TABLE users (id INTEGER PRIMARY KEY AUTOINCREMENT,name TEXT NOT NULL UNIQUE,password_hash TEXT NOT NULL,description TEXT,create_time TEXT NOT NULL,focus_item_id INTEGER NOT NULL DEFAULT -1,last_focus_time TEXT NOT NULL,points INTEGER NOT NULL DEFAULT 0,tips TEXT NOT NULL DEFAULT '[]');
INSERT INTO users VALUES(1,'旧用户','$argon2id$v=19$m=65536,t=2,p=1$QRu9dGdewHZzNHKMncJcBQ$6G73OJZEGoU89AvF/ig8ed8Xvsoc6Gwkb/gJtySUt/E',NULL,'2026-12-16T00:00:53.173898',1,'2026-12-16T00:00:55.295809',1234,'[{"content":"深呼吸","confirmation":"好"}]');
CREATE TABLE sessions (token_hash BLOB PRIMARY KEY,user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,create_time TEXT NOT NULL, last_used INTEGER NOT NULL DEFAULT 0) WITHOUT ROWID;
INSERT INTO sessions VALUES(X'7a7afe82a9cf471989d86d383a40c5dceeb0a15063a3db24867dbaae54f275b7',1,'2026-12-16T00:00:54.461556',1797379253);
CREATE TABLE tasks (id INTEGER PRIMARY KEY AUTOINCREMENT,owner INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,idx INTEGER,complete_day INTEGER,body TEXT NOT NULL);
INSERT INTO tasks VALUES(1,1,1,NULL,'{"name":"📚 读完第一章","id":null,"content":"笔记","level":2,"subtasks":[{"id":null,"content":"打开书","isComplete":true,"subtasks":null}],"createTime":"2024-05-01T09:00:00.000","completeTime":null,"owner":null,"status":0,"index":null,"color":"4294198070","startTime":null}');
INSERT INTO tasks VALUES(2,1,0,20240430,'{"name":"已完成","id":null,"content":null,"level":null,"subtasks":null,"createTime":null,"completeTime":"2024-04-30T10:00:00.000","owner":null,"status":1,"index":null,"color":null,"startTime":null}');
CREATE TABLE templates (id INTEGER PRIMARY KEY AUTOINCREMENT,owner INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,idx INTEGER,body TEXT NOT NULL);
INSERT INTO templates VALUES(1,1,2,'{"name":"晨跑","content":"","subtasks":["换鞋"],"color":"4288585374","index":null,"level":1}');
CREATE TABLE reward_items (id INTEGER PRIMARY KEY AUTOINCREMENT,owner INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,name TEXT,level INTEGER);
INSERT INTO reward_items VALUES(1,1,'奶茶',0);
CREATE TABLE reward_pools (id INTEGER PRIMARY KEY AUTOINCREMENT,owner INTEGER NOT NULL UNIQUE REFERENCES users(id) ON DELETE CASCADE,rewards TEXT NOT NULL);
INSERT INTO reward_pools VALUES(1,1,'["奶茶","看电影"]');
CREATE TABLE sign_in_failures (subject TEXT PRIMARY KEY,failures INTEGER NOT NULL,last_failure INTEGER NOT NULL) WITHOUT ROWID;
INSERT INTO sign_in_failures VALUES('address:127.0.0.1',1,1797379255);
INSERT INTO sign_in_failures VALUES('name:旧用户',1,1797379255);
DELETE FROM sqlite_sequence;
INSERT INTO sqlite_sequence VALUES('users',1);
INSERT INTO sqlite_sequence VALUES('tasks',2);
INSERT INTO sqlite_sequence VALUES('templates',1);
INSERT INTO sqlite_sequence VALUES('reward_items',1);
INSERT INTO sqlite_sequence VALUES('reward_pools',1);
CREATE INDEX tasks_by_owner_day ON tasks(owner, complete_day);
CREATE INDEX templates_by_owner ON templates(owner);
CREATE INDEX reward_items_by_owner ON reward_items(owner);
CREATE INDEX sessions_by_last_used ON sessions(last_used);
COMMIT;
PRAGMA user_version=2;
