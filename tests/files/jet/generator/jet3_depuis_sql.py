#!/usr/bin/env python3
"""Writes an Access 97 (Jet 3) file from SQL scripts.

    jet3_depuis_sql.py TARGET.mdb SCRIPT.sql [SCRIPT.sql ...]

The scripts run in turn into one in-memory SQLite database; its tables become the tables of
the Access file, in the order they were created, their rows in stored order. Column types
come from the declared SQLite types, as for the Jet 4 fixtures (see README.md).

Only what a reader needs is written: the header page, the catalogue (MSysObjects), a table
definition, its usage maps and its data pages for each table. No indexes, no properties, no
queries. A column named supprimee_... is a deleted one: its slot is in every row (with the
lower column number and offsets) but not in the table definition, as Access leaves it until the
file is compacted. Texts are in the Arabic code page (1256), the one the earlier program's users had;
a text that this code page cannot hold is refused rather than written as something else.
The output is the same bytes on every run.
"""

import datetime
import decimal
import re
import sqlite3
import struct
import sys

PAGE = 2048
CODE_PAGE = 1256
ENCODING = "cp1256"
SORT_ORDER = 0x0409  # "General"
# Dates of creation of the catalogue rows: fixed, so that the file does not change.
CREATED = datetime.date(2009, 7, 26)
ACCESS_EPOCH = datetime.date(1899, 12, 30)

# Column types of the format.
T_BOOL, T_BYTE, T_INT, T_LONG, T_MONEY, T_FLOAT, T_DOUBLE, T_DATE = 1, 2, 3, 4, 5, 6, 7, 8
T_TEXT, T_OLE, T_MEMO = 0x0A, 0x0B, 0x0C

FIXED_SIZES = {T_BOOL: 1, T_BYTE: 1, T_INT: 2, T_LONG: 4, T_MONEY: 8, T_FLOAT: 4,
               T_DOUBLE: 8, T_DATE: 8}
DECLARED = {"INTEGER": T_LONG, "SMALLINT": T_INT, "BYTE": T_BYTE, "DOUBLE": T_DOUBLE,
            "SINGLE": T_FLOAT, "CURRENCY": T_MONEY, "DATE": T_DATE, "YESNO": T_BOOL,
            "MEMO": T_MEMO, "OLE": T_OLE}

# Column flags.
F_FIXED, F_NULLABLE = 0x01, 0x02
# A memo whose text follows its 12-byte header in the row itself.
MEMO_INLINE = 0x80000000
MEMO_HEADER = 12
# Row offsets are single bytes: a longer row would need the jump table, which is not written.
ROW_MAX = 256
# Usage map: type 0 (bitmap inside the row), first page 0, room for 1024 pages.
MAP_BYTES = 128


class Erreur(Exception):
    pass


class Colonne:
    def __init__(self, nom, declare, numero):
        self.nom = nom
        self.numero = numero
        declare = declare.strip().upper()
        texte = re.fullmatch(r"TEXT\((\d+)\)", declare)
        if texte:
            self.type, self.taille = T_TEXT, int(texte.group(1))
            if not 1 <= self.taille <= 255:
                raise Erreur(f"column {nom}: text size {self.taille} out of 1..255")
        elif declare in DECLARED:
            self.type = DECLARED[declare]
            self.taille = FIXED_SIZES.get(self.type, 0)
        else:
            raise Erreur(f"column {nom}: no Access type for {declare!r}")
        self.fixe = self.type in FIXED_SIZES
        self.decalage_fixe = 0
        self.numero_variable = 0
        # A column deleted in Access: its slot stays in every row until the file is compacted.
        self.supprimee = nom.lower().startswith("supprimee_")


def jours_access(valeur, ou):
    try:
        jour = datetime.date.fromisoformat(str(valeur)[:10])
    except ValueError:
        raise Erreur(f"{ou}: {valeur!r} is not an ISO day") from None
    return float((jour - ACCESS_EPOCH).days)


def monnaie(valeur, ou):
    # The text of the value, not its binary double: 1234.5678 stays exactly 12345678.
    d = decimal.Decimal(repr(valeur) if isinstance(valeur, float) else str(valeur)) * 10000
    if d != d.to_integral_value():
        raise Erreur(f"{ou}: {valeur!r} has more than 4 decimals")
    return struct.pack("<q", int(d))


def texte(valeur, ou):
    try:
        return str(valeur).encode(ENCODING)
    except UnicodeEncodeError as e:
        raise Erreur(f"{ou}: {valeur!r} has characters outside code page {CODE_PAGE} "
                     f"({e.reason})") from None


def valeur_binaire(col, valeur, ou):
    t = col.type
    if t == T_BYTE:
        return struct.pack("<B", int(valeur))
    if t == T_INT:
        return struct.pack("<h", int(valeur))
    if t == T_LONG:
        return struct.pack("<i", int(valeur))
    if t == T_DOUBLE:
        return struct.pack("<d", float(valeur))
    if t == T_FLOAT:
        return struct.pack("<f", float(valeur))
    if t == T_MONEY:
        return monnaie(valeur, ou)
    if t == T_DATE:
        return struct.pack("<d", jours_access(valeur, ou))
    if t == T_TEXT:
        b = texte(valeur, ou)
        if len(b) > col.taille:
            raise Erreur(f"{ou}: {len(b)} bytes in a text column of {col.taille}")
        return b
    if t == T_MEMO:
        b = texte(valeur, ou)
        return struct.pack("<I", MEMO_INLINE | len(b)) + bytes(8) + b
    raise Erreur(f"{ou}: cannot write a value of type {t} (only Null)")


class Table:
    def __init__(self, nom, colonnes, lignes, systeme=False):
        self.nom = nom
        self.colonnes = colonnes
        self.lignes = lignes
        self.systeme = systeme
        self.taille_fixe = 0
        variables = 0
        # Deleted columns were there first: they keep the lower numbers and offsets, and the
        # columns that replaced them come after, as Access numbers a column changed in place.
        ordre = [c for c in colonnes if c.supprimee] + [c for c in colonnes if not c.supprimee]
        for i, c in enumerate(ordre):
            c.numero = i
        for c in ordre:
            if c.fixe:
                c.decalage_fixe = self.taille_fixe
                if c.type != T_BOOL:  # a Yes/No value lives in the null mask
                    self.taille_fixe += c.taille
            else:
                c.numero_variable = variables
                variables += 1
        self.nb_variables = variables
        self.page_def = 0
        self.page_cartes = 0
        self.pages_donnees = []  # lists of encoded rows, one list a page

    def ligne(self, valeurs):
        n = len(self.colonnes)
        masque = bytearray((n + 7) // 8)
        fixes = bytearray(self.taille_fixe)
        variables = [b""] * self.nb_variables
        for c, v in zip(self.colonnes, valeurs):
            ou = f"{self.nom}.{c.nom}"
            if c.type == T_BOOL:
                if v is not None and int(v):
                    masque[c.numero // 8] |= 1 << (c.numero % 8)
                continue
            if v is None:
                continue
            masque[c.numero // 8] |= 1 << (c.numero % 8)
            b = valeur_binaire(c, v, ou)
            if c.fixe:
                fixes[c.decalage_fixe:c.decalage_fixe + len(b)] = b
            else:
                variables[c.numero_variable] = b
        ligne = bytearray([n]) + fixes
        decalages = []
        for b in variables:
            decalages.append(len(ligne))
            ligne += b
        if self.nb_variables:
            # End of data, then the offsets last to first, then their count.
            ligne.append(len(ligne) & 0xFF)
            ligne += bytes(reversed(decalages)) + bytes([self.nb_variables])
        ligne += masque
        if len(ligne) > ROW_MAX:
            raise Erreur(f"{self.nom}: a row of {len(ligne)} bytes (at most {ROW_MAX})")
        return bytes(ligne)

    def paginer(self):
        page, libre = [], PAGE - 10
        for valeurs in self.lignes:
            ligne = self.ligne(valeurs)
            if len(ligne) + 2 > libre:
                self.pages_donnees.append(page)
                page, libre = [], PAGE - 10
            page.append(ligne)
            libre -= len(ligne) + 2
        if page:
            self.pages_donnees.append(page)


def page_donnees(proprietaire, lignes):
    """A data page: rows stored from the end of the page towards its header."""
    p = bytearray(PAGE)
    fin = PAGE
    decalages = []
    for ligne in lignes:
        fin -= len(ligne)
        p[fin:fin + len(ligne)] = ligne
        decalages.append(fin)
    libre = fin - (10 + 2 * len(lignes))
    if libre < 0:
        raise Erreur("rows overflow their page")
    struct.pack_into("<BBHIH", p, 0, 0x01, 0x01, libre, proprietaire, len(lignes))
    for i, d in enumerate(decalages):
        struct.pack_into("<H", p, 10 + 2 * i, d)
    return p


def carte(pages):
    bits = bytearray(MAP_BYTES)
    for n in pages:
        if n >= MAP_BYTES * 8:
            raise Erreur(f"page {n} beyond what one usage map covers")
        bits[n // 8] |= 1 << (n % 8)
    return bytes([0]) + struct.pack("<I", 0) + bytes(bits)


def page_definition(t):
    p = bytearray(PAGE)
    struct.pack_into("<BB2sI", p, 0, 0x02, 0x01, b"VC", 0)
    visibles = [c for c in t.colonnes if not c.supprimee]
    # The next column number counts the deleted ones; the definition lists only the others.
    struct.pack_into("<IIBHHHIIII", p, 12, len(t.lignes), 0, 0x53 if t.systeme else 0x4E,
                     len(t.colonnes), len([c for c in visibles if not c.fixe]), len(visibles),
                     0, 0, t.page_cartes << 8, (t.page_cartes << 8) | 1)
    pos = 43
    for c in visibles:
        drapeaux = F_NULLABLE | (F_FIXED if c.fixe else 0)
        struct.pack_into("<BHHHHHHBHH", p, pos, c.type, c.numero, c.numero_variable,
                         c.numero, 0, SORT_ORDER, CODE_PAGE, drapeaux,
                         c.decalage_fixe if c.fixe else 0, c.taille)
        pos += 18
    for c in visibles:
        nom = texte(c.nom, t.nom)
        p[pos] = len(nom)
        p[pos + 1:pos + 1 + len(nom)] = nom
        pos += 1 + len(nom)
    struct.pack_into("<H", p, pos, 0xFFFF)  # no per-column usage maps
    pos += 2
    if pos > PAGE:
        raise Erreur(f"{t.nom}: table definition longer than one page")
    struct.pack_into("<I", p, 8, pos)
    return p


def rc4(cle, donnees):
    s = list(range(256))
    j = 0
    for i in range(256):
        j = (j + s[i] + cle[i % len(cle)]) & 0xFF
        s[i], s[j] = s[j], s[i]
    i = j = 0
    sortie = bytearray()
    for b in donnees:
        i = (i + 1) & 0xFF
        j = (j + s[i]) & 0xFF
        s[i], s[j] = s[j], s[i]
        sortie.append(b ^ s[(s[i] + s[j]) & 0xFF])
    return bytes(sortie)


def page_entete():
    p = bytearray(PAGE)
    p[0:4] = b"\x00\x01\x00\x00"
    p[4:20] = b"Standard Jet DB\x00"
    p[0x14] = 0  # Jet 3
    # The part from 0x18 is masked with a fixed RC4 key; the database key at 0x3e stays 0,
    # so the other pages are plain.
    clair = bytearray(126)
    struct.pack_into("<HHI", clair, 0x3A - 0x18, SORT_ORDER, CODE_PAGE, 0)
    p[0x18:0x18 + 126] = rc4(bytes([0xC7, 0xDA, 0x39, 0x6B]), bytes(clair))
    return p


def lire_sqlite(scripts):
    db = sqlite3.connect(":memory:")
    for s in scripts:
        with open(s, encoding="utf-8") as f:
            db.executescript(f.read())
    tables = []
    for (nom,) in db.execute("select name from sqlite_master where type='table' "
                             "order by rowid"):
        colonnes = [Colonne(c[1], c[2], i) for i, c in
                    enumerate(db.execute(f'pragma table_info("{nom}")'))]
        lignes = db.execute(f'select * from "{nom}" order by rowid').fetchall()
        tables.append(Table(nom, colonnes, lignes))
    db.close()
    return tables


def catalogue():
    colonnes = [Colonne(n, d, i) for i, (n, d) in enumerate([
        ("Id", "INTEGER"), ("ParentId", "INTEGER"), ("Name", "TEXT(255)"),
        ("Type", "SMALLINT"), ("DateCreate", "DATE"), ("DateUpdate", "DATE"),
        ("Flags", "INTEGER"), ("LvProp", "OLE")])]
    return Table("MSysObjects", colonnes, [], systeme=True)


def ecrire(cible, scripts):
    tables = lire_sqlite(scripts)
    if not tables:
        raise Erreur("the scripts create no table")
    msys = catalogue()
    # Page 0 header, 1 global usage map, 2 the catalogue's definition (where readers look
    # for it), 3 its usage maps; then each table; the catalogue's rows last, once every
    # table's page is known.
    suivante = 4
    for t in tables:
        t.paginer()
        t.page_def, t.page_cartes = suivante, suivante + 1
        suivante += 2 + len(t.pages_donnees)
    msys.page_def, msys.page_cartes = 2, 3
    jour = CREATED.isoformat()
    msys.lignes = [(2, 0, "MSysObjects", 1, jour, jour, 0x80000002 - (1 << 32), None)]
    msys.lignes += [(t.page_def, 0, t.nom, 1, jour, jour, 0, None) for t in tables]
    msys.paginer()
    pages = {0: page_entete()}
    for t in tables + [msys]:
        premiere = t.page_cartes + 1 if t is not msys else suivante
        numeros = list(range(premiere, premiere + len(t.pages_donnees)))
        if t is msys:
            suivante += len(numeros)
        for n, lignes in zip(numeros, t.pages_donnees):
            pages[n] = page_donnees(t.page_def, lignes)
        avec_place = [n for n in numeros if struct.unpack_from("<H", pages[n], 2)[0] > 0]
        pages[t.page_def] = page_definition(t)
        pages[t.page_cartes] = page_donnees(0, [carte(numeros), carte(avec_place)])
    pages[1] = page_donnees(0, [carte(range(suivante))])
    with open(cible, "wb") as f:
        for n in range(suivante):
            f.write(pages[n])


def main(args):
    if len(args) < 2:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    try:
        ecrire(args[0], args[1:])
    except (Erreur, OSError, sqlite3.Error) as e:
        print(f"jet3_depuis_sql: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
