-- Run after ../courante.sql: the same file as Access 97 on an Arabic Windows keeps it, whose
-- code page (1256) has the small accented letters but no capital É.
UPDATE Articles SET DESIGNATION = 'LAIT 100% (L''écrémé)' WHERE CODE_ART = 5;
UPDATE fournisseur SET ville = 'Sétif' WHERE code_four = 2;
UPDATE options SET faita = 'Sétif';
