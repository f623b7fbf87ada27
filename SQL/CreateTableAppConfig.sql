CREATE TABLE "AppConfig_TBL" (
	"Id"	TEXT NOT NULL UNIQUE,
	"Enabled"	INTEGER NOT NULL DEFAULT 1,
	"ConfigType"	INTEGER NOT NULL DEFAULT 1,
	"Name"	TEXT,
	"Version"	TEXT,
	"UpdateTime"	TEXT DEFAULT '0000-00-00 00:00:00.000',
	"AutoStart"	INTEGER NOT NULL DEFAULT 0,
	"ReferMainSettings"	INTEGER NOT NULL DEFAULT 0,
	"Windows"	JSON,
	"Basic"	JSON,
	"Content"	JSON,
	"Transition"	JSON,
	"MotionEffect"	JSON,
	"Others"	JSON,
	PRIMARY KEY("Id")
);
