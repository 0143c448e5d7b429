-- A file of the current layout: a few foodstuffs, movements over several months, Arabic and
-- quoted texts, and a table the layout does not know with every other Access column type.
CREATE TABLE Articles (
    CODE_ART INTEGER,
    DESIGNATION TEXT(50),
    PU DOUBLE,
    CODE_FOUR INTEGER,
    QT31DEC DOUBLE,
    PU31DEC DOUBLE,
    VAL31DEC DOUBLE
);

CREATE TABLE STOCK (
    NUM_MVT INTEGER,
    CODE_ART INTEGER,
    NAT_OP SMALLINT,
    DATE_OP DATE,
    QUANTITE DOUBLE,
    PU DOUBLE,
    CODE_FOUR INTEGER,
    NUM_BC INTEGER,
    DATE_BC DATE,
    NUM_BL INTEGER,
    DATE_BL DATE,
    OBS TEXT(50)
);

CREATE TABLE fournisseur (
    code_four INTEGER,
    groupe TEXT(1),
    nom_prenom TEXT(50),
    daten DATE,
    villen TEXT(15),
    adresse TEXT(40),
    c_postal TEXT(7),
    ville TEXT(15),
    tel TEXT(14),
    fax TEXT(14),
    n_regc TEXT(20),
    codefisc TEXT(20),
    n_impot TEXT(20),
    rsociale TEXT(50),
    specialite TEXT(30),
    centre TEXT(14),
    code_banque TEXT(3),
    code_agence TEXT(5),
    num_compte TEXT(10),
    cle_controle TEXT(2),
    pi_nature TEXT(20),
    pi_numero TEXT(10),
    pi_dlv_le DATE,
    pi_dlv_a TEXT(15),
    montant_max DOUBLE
);

CREATE TABLE FACTURES (
    CODE_FOUR INTEGER,
    NUM_FACTURE INTEGER,
    DATE_FACTURE DATE,
    PERIODE_DU DATE,
    PERIODE_AU DATE,
    OBS TEXT(40)
);

CREATE TABLE etat_mensuel (
    mois SMALLINT,
    dep_mois DOUBLE,
    nbr_mois INTEGER,
    credit_aut_mois DOUBLE,
    nbr_aut_mois INTEGER,
    valeur_31dec DOUBLE,
    depense_enreg DOUBLE,
    creance DOUBLE,
    total_depense DOUBLE
);

CREATE TABLE categories (
    code_categ INTEGER,
    lib_fr TEXT(50),
    lib_ar TEXT(50)
);

CREATE TABLE menu_menu (
    date_menu DATE,
    menu1 TEXT(250),
    menu2 TEXT(250),
    menu3 TEXT(250),
    menu4 TEXT(250)
);

CREATE TABLE menu_effect (
    date_menu DATE,
    code_categ INTEGER,
    m1 INTEGER,
    m2 INTEGER,
    m3 INTEGER,
    m4 INTEGER
);

CREATE TABLE menu_liste (
    date_menu DATE,
    code_categ INTEGER,
    num_ord INTEGER,
    nom TEXT(50),
    m1 INTEGER,
    m2 INTEGER,
    m3 INTEGER,
    m4 INTEGER
);

CREATE TABLE menu_liste_defaut (
    code_categ INTEGER,
    num_ord INTEGER,
    nom TEXT(50),
    m1 INTEGER,
    m2 INTEGER,
    m3 INTEGER,
    m4 INTEGER
);

CREATE TABLE options (
    organisme INTEGER,
    gestion INTEGER,
    langue TEXT(50),
    faita TEXT(50),
    regime INTEGER
);

CREATE TABLE organismes (
    organisme INTEGER,
    libelle TEXT(100),
    ministere TEXT(100)
);

CREATE TABLE users (
    username TEXT(30),
    password TEXT(255),
    priorite TEXT(1)
);

CREATE TABLE version (
    version TEXT(50)
);
INSERT INTO version VALUES('QORDA-2009-07-26');
INSERT INTO options VALUES(2,2009,'FR','SÉTIF',2);
INSERT INTO organismes VALUES(2,'LYCEE','EDUCATION NATIONALE');
INSERT INTO users VALUES('ADMIN','$argon2id$v=19$m=65536,t=2,p=1$c2VsLXNlbC1zZWw$2hK1vJxCq6n2o0tO1b9mQ5D2C6rX8r9lM0dYbZQ0m0E','A');
INSERT INTO users VALUES('MAGASINIER','MAG','C');
INSERT INTO categories VALUES(1,'Internes','داخليون');
INSERT INTO categories VALUES(2,'Demi-pensionnaires','نصف داخليين');
INSERT INTO categories VALUES(6,'Personnel hospitalisé','');
INSERT INTO Articles VALUES(1,'RIZ',2.5,1,10,2,20);
INSERT INTO Articles VALUES(2,'SUCRE',1.5,2,0,0,0);
INSERT INTO Articles VALUES(3,'HUILE "ELIO" 5L',4.1,1,4,4.5,18);
INSERT INTO Articles VALUES(4,'زيت الزيتون',0.1,2,3,0.3,0.9);
INSERT INTO Articles VALUES(5,'LAIT 100% (L''ECRÉMÉ)',0.3333333333333333,2,NULL,NULL,NULL);
INSERT INTO fournisseur VALUES(1,'A','SARL EL BARAKA','1970-06-15','BATNA','RUE 1','05000','BATNA','033 00 00 00','','R1','F1','I1','SARL','ALIMENTATION','BATNA','001','00100','0123456789','12','CNI','12345','2001-01-01','BATNA',150000.75);
INSERT INTO fournisseur VALUES(2,'B','HAMIDI',NULL,'','RUE D''ALGER',NULL,'SÉTIF','','','','','','حميدي','','','','','','','','',NULL,'',0);
INSERT INTO STOCK VALUES(1,1,10,'2009-01-04',5,3,1,12,'2009-01-02',7,'2009-01-04','ENTREE');
INSERT INTO STOCK VALUES(2,1,22,'2009-01-05',4,2,1,0,'2009-01-05',0,'2009-01-05','');
INSERT INTO STOCK VALUES(3,2,10,'2009-02-10',8,1.5,2,13,'2009-02-09',8,'2009-02-10',NULL);
INSERT INTO STOCK VALUES(4,3,21,'2009-03-02',1,4,1,0,'2009-03-02',0,'2009-03-02','L''AID 100%');
INSERT INTO STOCK VALUES(5,4,10,'2009-05-12',2.125,0.1,2,14,'2009-05-11',9,'2009-05-12','12/05/2009');
INSERT INTO STOCK VALUES(6,4,24,'2009-11-30',1.75,0.1,2,0,'2009-11-30',0,'2009-11-30','عشاء');
INSERT INTO STOCK VALUES(7,5,10,'2009-06-01',3,0.3333333333333333,2,15,'2009-06-01',10,'2009-06-01','');
INSERT INTO STOCK VALUES(8,5,23,'2009-06-02',1.5,0.3333333333333333,2,0,'2009-06-02',0,'2009-06-02','');
INSERT INTO STOCK VALUES(9,1,20,'2009-12-31',1,3,1,0,'2009-12-31',0,'2009-12-31','');
INSERT INTO FACTURES VALUES(1,1,'2009-01-31','2009-01-01','2009-01-31','JANVIER');
INSERT INTO FACTURES VALUES(2,1,'2009-05-31','2009-05-01','2009-05-31',NULL);
INSERT INTO etat_mensuel VALUES(1,100,10,5,10,20,30,40,50);
INSERT INTO etat_mensuel VALUES(5,0.1,1,0.2,2,0.3,0.4,0.5,0.6);
INSERT INTO menu_menu VALUES('2009-01-05','CAFE','RIZ "MAISON"','','SOUPE');
INSERT INTO menu_menu VALUES('2009-03-02','LAIT','كسكس','GOUTER','');
INSERT INTO menu_effect VALUES('2009-01-05',1,50,60,0,55);
INSERT INTO menu_effect VALUES('2009-01-05',6,1,2,0,2);
INSERT INTO menu_effect VALUES('2009-03-02',2,0,30,0,0);
INSERT INTO menu_liste VALUES('2009-01-05',6,1,'BENALI',1,1,0,1);
INSERT INTO menu_liste VALUES('2009-01-05',6,2,'بن علي',0,1,0,1);
INSERT INTO menu_liste_defaut VALUES(6,1,'BENALI',1,1,0,1);
CREATE TABLE CAISSE (NUMERO INTEGER, JOUR DATE, MONTANT CURRENCY, TAUX SINGLE, RANG BYTE, REGLE YESNO, NOTE MEMO, LIBELLE TEXT(20));
INSERT INTO CAISSE VALUES(1,'2009-01-04',1234.5678,0.5,1,1,'Première note: « guillemets » et ''apostrophes''','CAISSE 1');
INSERT INTO CAISSE VALUES(2,'2009-02-28',-0.0001,0.25,255,0,'ملاحظة طويلة','');
INSERT INTO CAISSE VALUES(3,NULL,'92233720368.5477',NULL,NULL,0,NULL,NULL);
