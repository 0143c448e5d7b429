-- Tables of a management file. Dates are ISO text (YYYY-MM-DD); texts are UTF-8.
-- Column order is the stored order the program relies on ("select *", "insert ... values").

CREATE TABLE ARTICLES (
    CODE_ART INTEGER,
    DESIGNATION TEXT(50),
    PU DOUBLE,
    CODE_FOUR INTEGER,
    QT31DEC DOUBLE,
    PU31DEC DOUBLE,
    VAL31DEC DOUBLE
);
-- Keys are enforced by the file itself: a second foodstuff, supplier, movement or supplier's
-- invoice with a number already taken is refused.
CREATE UNIQUE INDEX ARTICLES_CODE ON ARTICLES (CODE_ART);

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
-- The movements of one article (its grid), of one article on one day (the sheet's filter: the
-- index holds every column, so moving between articles reads no table page), the highest
-- movement number, and a supplier's movements (invoices).
CREATE INDEX STOCK_ARTICLE ON STOCK (CODE_ART, NUM_MVT);
CREATE INDEX STOCK_ARTICLE_JOUR ON STOCK (CODE_ART, DATE_OP, NUM_MVT, NAT_OP, QUANTITE, PU,
                                          CODE_FOUR, NUM_BC, DATE_BC, NUM_BL, DATE_BL, OBS);
CREATE UNIQUE INDEX STOCK_NUMERO ON STOCK (NUM_MVT);
CREATE INDEX STOCK_FOURNISSEUR ON STOCK (CODE_FOUR, DATE_OP);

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
CREATE UNIQUE INDEX fournisseur_code ON fournisseur (code_four);

CREATE TABLE FACTURES (
    CODE_FOUR INTEGER,
    NUM_FACTURE INTEGER,
    DATE_FACTURE DATE,
    PERIODE_DU DATE,
    PERIODE_AU DATE,
    OBS TEXT(40)
);
CREATE UNIQUE INDEX FACTURES_CODE ON FACTURES (CODE_FOUR, NUM_FACTURE);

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
CREATE INDEX menu_menu_date ON menu_menu (date_menu);

CREATE TABLE menu_effect (
    date_menu DATE,
    code_categ INTEGER,
    m1 INTEGER,
    m2 INTEGER,
    m3 INTEGER,
    m4 INTEGER
);
CREATE INDEX menu_effect_date ON menu_effect (date_menu, code_categ);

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
CREATE INDEX menu_liste_date ON menu_liste (date_menu, code_categ, num_ord);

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
    username TEXT(30) COLLATE NOCASE PRIMARY KEY,
    password TEXT(255),
    priorite TEXT(1)
);

CREATE TABLE version (
    version TEXT(50)
);

-- Closed months: their figures and fingerprint, and the canonical form they were closed with.
CREATE TABLE clotures (
    annee INTEGER,
    mois INTEGER,
    quand TEXT,
    utilisateur TEXT,
    entrees DOUBLE,
    sorties DOUBLE,
    depense DOUBLE,
    nourris INTEGER,
    valeur DOUBLE,
    empreinte TEXT,
    contenu BLOB,
    PRIMARY KEY (annee, mois)
);

-- The journal of corrections, each entry's SHA-256 chained over the previous one.
CREATE TABLE journal (
    num INTEGER PRIMARY KEY,
    quand TEXT,
    utilisateur TEXT,
    action TEXT,
    nom_table TEXT,
    cle TEXT,
    avant TEXT,
    apres TEXT,
    empreinte TEXT
);

-- The organisation identity the documents of this file print.
CREATE TABLE organisation (
    cle TEXT PRIMARY KEY,
    valeur TEXT
);

CREATE TABLE registre (
    cle TEXT PRIMARY KEY,
    valeur TEXT
);
