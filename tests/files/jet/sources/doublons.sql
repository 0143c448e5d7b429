-- A file of the current layout with two users that differ only in case: the management file
-- keeps user names unique without regard to case, so one row cannot be written.
CREATE TABLE version (version TEXT(50));
INSERT INTO version VALUES('QORDA-2009-07-26');
CREATE TABLE options (organisme INTEGER, gestion INTEGER, langue TEXT(50), faita TEXT(50), regime INTEGER);
INSERT INTO options VALUES(2,2009,'FR','BATNA',2);
CREATE TABLE users (username TEXT(30), password TEXT(255), priorite TEXT(1));
INSERT INTO users VALUES('ADMIN','A1','A');
INSERT INTO users VALUES('admin','A2','C');
CREATE TABLE ARTICLES (CODE_ART INTEGER, DESIGNATION TEXT(50), PU DOUBLE, CODE_FOUR INTEGER, QT31DEC DOUBLE, PU31DEC DOUBLE, VAL31DEC DOUBLE);
INSERT INTO ARTICLES VALUES(1,'RIZ',2.5,1,10,2,20);
