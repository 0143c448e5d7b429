-- An Access file of another application: no table of the management layout.
CREATE TABLE CLIENTS (NUMERO INTEGER, NOM TEXT(50), SOLDE CURRENCY);
INSERT INTO CLIENTS VALUES(1,'DUPONT',10.5);
