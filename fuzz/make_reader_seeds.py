#!/usr/bin/env python3
"""Writes the starting corpus of the readers' fuzz targets from the repository's fixtures.

Usage: make_reader_seeds.py BUILD_BIN_DIR OUT_DIR
BUILD_BIN_DIR holds the built installation data (fc.new, modeles/*.xlsx|docx); OUT_DIR gets one
folder per target (pages, office, bankref, reglages, ouverture). The first byte of a seed is the
target's mode byte (see each target's head comment)."""
import os
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
NAMES = ["[Content_Types].xml", "_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
         "xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml", "xl/sharedStrings.xml",
         "xl/styles.xml", "docProps/core.xml", "word/document.xml",
         "word/_rels/document.xml.rels", "word/styles.xml"]


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def qstring(text):
    raw = text.encode("utf-16-be")
    return struct.pack(">I", len(raw)) + raw


def qbytes(data):
    return struct.pack(">I", len(data)) + data


def pages_content(title, width, height, dpi, pages):
    out = qstring(title) + struct.pack(">ddd", width, height, dpi) + struct.pack(">I", len(pages))
    for p in pages:
        out += qbytes(p)
    return out


def seeds_pages(out):
    picture = b"QPIC" + struct.pack(">HH", 22, 0) + bytes(range(64))
    contents = {
        "a4": pages_content("STOCK PAR ARTICLE", 210.0, 297.0, 96.0, [picture, picture]),
        "a3": pages_content("FEUILLE", 420.0, 297.0, 300.0, [picture]),
        "vide": pages_content("", 210.0, 297.0, 96.0, []),
    }
    for name, content in contents.items():
        write(out, "signe-" + name, b"\x00" + content)
        # The same content as a stranger's file: the digest cannot be right.
        envelope = b"QORDAQRP" + struct.pack(">HQ", 2, len(content)) + content + bytes(32)
        write(out, "brut-" + name, b"\x01" + envelope)


def zip_parts(folder):
    out = b""
    for dirpath, _, files in os.walk(folder):
        for f in sorted(files):
            path = os.path.join(dirpath, f)
            rel = os.path.relpath(path, folder).replace(os.sep, "/")
            data = open(path, "rb").read()[:65535]
            index = NAMES.index(rel) if rel in NAMES else 200
            out += bytes([index]) + struct.pack("<H", len(data)) + data
    return out


def seeds_office(bindir, out):
    modeles = os.path.join(ROOT, "data", "modeles")
    for name in sorted(os.listdir(modeles)):
        folder = os.path.join(modeles, name)
        word = os.path.exists(os.path.join(folder, "word", "document.xml"))
        write(out, "parties-" + name, bytes([1 | (2 if word else 0)]) + zip_parts(folder))
        built = os.path.join(bindir, "modeles", name + (".docx" if word else ".xlsx"))
        if os.path.exists(built):
            write(out, "zip-" + name, bytes([2 if word else 0]) + open(built, "rb").read())


def seeds_bankref(out):
    write(out, "installe", open(os.path.join(ROOT, "data", "cv.keso.bank.ref"), "rb").read())
    write(out, "petit", b"[#CV.KESO.BANK.REF.INFO]\nVERSION=20100101\nAUTHOR=test\n[#BANQUE]\n"
          b"002;BANQUE B;DESC B;SIEGE B;021 11 11 11;021 22 22 22\n  001; BANQUE A ;DESC A\n"
          b"[#BANQUE.AGENCE]\n002;00020;AGENCE B2;ADR B2;16000\n012;00001;ORPHELINE;;\n"
          b"-01;00001;NEGATIF;;\n")


def seeds_reglages(out):
    write(out, "profil", b"DATABASENAME=/home/u/databases/DOS1_2009.MDB\r\nLAST_USERNAME=ADMIN\r\n"
          b"PRINTER03=PDF\r\nNOTE=a$b\r\n\x00[General]\ncuprinter=2\n[qorda]\n"
          b"base_dir=/opt/qorda\n[pages]\ncle=" + b"A" * 43 + b"=\n")
    write(out, "latin1", b"\xefDATABASENAME=C:\\Qorda\\DOS1_2009.MDB\r\n\x00cuprinter=abc\n")


def seeds_ouverture(bindir, out):
    template = os.path.join(bindir, "fc.new")
    if os.path.exists(template):
        write(out, "modele", b"\x01" + open(template, "rb").read())
    statements = {
        "sans-stock": "drop table STOCK;",
        "sans-version": "drop table version;",
        "vieille-version": "update version set version='QORDA-2001';",
        "options-texte": "insert into options(organisme,gestion) values('x','deux mille');",
        "colonne-blob": "alter table ARTICLES add column extra blob; "
                        "insert into ARTICLES(code_art,designation) values(x'00ff',1e308);",
        "stock-bizarre": "insert into STOCK(num_mvt,code_art,date_op,nat_op,quantite,pu) "
                         "values(1,1,'31/02/2009',99,-1e300,'abc');",
        "categories": "drop table categories; create table categories(code text, x);",
    }
    for name, sql in statements.items():
        write(out, "sql-" + name, b"\x00" + sql.encode())


def main():
    bindir, out = sys.argv[1], sys.argv[2]
    seeds_pages(os.path.join(out, "pages"))
    seeds_office(bindir, os.path.join(out, "office"))
    seeds_bankref(os.path.join(out, "bankref"))
    seeds_reglages(os.path.join(out, "reglages"))
    seeds_ouverture(bindir, os.path.join(out, "ouverture"))


if __name__ == "__main__":
    main()
