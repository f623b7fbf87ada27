CREATE INDEX "AppConfig_IDX" ON "AppConfig_TBL" (
	"Id"	ASC,
	"Name"	ASC
);
