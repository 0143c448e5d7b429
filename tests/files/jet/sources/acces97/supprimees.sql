-- STOCK and fournisseur as Access leaves them after the earlier program changed columns at
-- every connection, until the file is compacted: the slots of the deleted columns (a number and
-- a text) stay in every row. The writer of Access 97 files lays the supprimee_ columns out in
-- the rows, before the others, and leaves them out of the tables' definitions.
ALTER TABLE STOCK ADD COLUMN supprimee_ancien_pu DOUBLE;
ALTER TABLE STOCK ADD COLUMN supprimee_ancienne_obs TEXT(30);
UPDATE STOCK SET supprimee_ancien_pu = NUM_MVT * 1.5, supprimee_ancienne_obs = 'avant ' || NUM_MVT;
ALTER TABLE fournisseur ADD COLUMN supprimee_rsociale TEXT(30);
UPDATE fournisseur SET supprimee_rsociale = 'ancienne raison ' || code_four;
