#!/usr/bin/python3
"""Edits the installed templates the way a user does, in LibreOffice, and saves them as a user
keeps them (see README.md).

    /usr/bin/python3 fait_modeles.py MODELES_INSTALLES DOSSIER_SORTIE

MODELES_INSTALLES holds the installed FC_A3.xlsx and menuh_fr.docx (build/bin/modeles). A
LibreOffice of its own (private profile) is started headless, driven through UNO, and stopped.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

import uno
from com.sun.star.beans import PropertyValue
from com.sun.star.connection import NoConnectException

FILTRES = {
    "xlsx": "Calc MS Excel 2007 XML",
    "xls": "MS Excel 97",
    "ods": "calc8",
    "docx": "MS Word 2007 XML",
    "doc": "MS Word 97",
    "odt": "writer8",
}


def prop(nom, valeur):
    p = PropertyValue()
    p.Name = nom
    p.Value = valeur
    return p


class LibreOffice:
    def __init__(self):
        self.profil = tempfile.mkdtemp(prefix="lo-modeles-")
        self.tube = "qorda_modeles_%d" % os.getpid()
        self.processus = subprocess.Popen(
            ["soffice", "-env:UserInstallation=" + uno.systemPathToFileUrl(self.profil),
             "--headless", "--invisible", "--norestore", "--nologo",
             "--accept=pipe,name=%s;urp;" % self.tube],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        local = uno.getComponentContext()
        resolveur = local.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", local)
        for _ in range(120):
            try:
                self.ctx = resolveur.resolve(
                    "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % self.tube)
                break
            except NoConnectException:
                time.sleep(0.5)
        else:
            raise RuntimeError("LibreOffice did not start")
        self.bureau = self.ctx.ServiceManager.createInstanceWithContext(
            "com.sun.star.frame.Desktop", self.ctx)

    def ouvrir(self, chemin):
        return self.bureau.loadComponentFromURL(
            uno.systemPathToFileUrl(os.path.abspath(chemin)), "_blank", 0,
            (prop("Hidden", True),))

    def enregistrer(self, doc, chemin):
        ext = chemin.rsplit(".", 1)[1]
        doc.storeToURL(uno.systemPathToFileUrl(os.path.abspath(chemin)),
                       (prop("FilterName", FILTRES[ext]), prop("Overwrite", True)))

    def fermer(self):
        try:
            self.bureau.terminate()
        except Exception:
            pass
        try:
            self.processus.wait(30)
        except subprocess.TimeoutExpired:
            self.processus.kill()
        shutil.rmtree(self.profil, ignore_errors=True)


def formules(feuille):
    """A value column of the user's: L = entries' quantity x price, and a total below."""
    feuille.getCellRangeByName("L5").setString("Valeur")
    feuille.getCellRangeByName("L6").setString("des entrées")
    for ligne in range(7, 107):
        feuille.getCellRangeByName("L%d" % ligne).setFormula("=E%d*F%d" % (ligne, ligne))
    feuille.getCellRangeByName("B107").setString("Total des entrées")
    feuille.getCellRangeByName("L107").setFormula("=SUM(L7:L106)")
    # a merged block below the table, a wider column, another font
    bloc = feuille.getCellRangeByName("B108:K108")
    bloc.merge(True)
    feuille.getCellRangeByName("B108").setString("Arrêté le présent état")
    feuille.getColumns().getByName("L").Width = 2500
    feuille.getCellRangeByName("A2").CharHeight = 20


def classeurs(lo, installes, sortie):
    doc = lo.ouvrir(os.path.join(installes, "FC_A3.xlsx"))
    feuilles = doc.getSheets()
    formules(feuilles.getByName("PAGE01"))
    # a second sheet of the user's that reads the total
    feuilles.insertNewByName("RECAP", feuilles.getCount())
    recap = feuilles.getByName("RECAP")
    recap.getCellRangeByName("A1").setString("Total des entrées du jour")
    recap.getCellRangeByName("B1").setFormula("=$PAGE01.L107")
    for ext in ("xlsx", "xls", "ods"):
        lo.enregistrer(doc, os.path.join(sortie, "formules." + ext))
    doc.close(True)

    # A row inserted above the headings: the table and its heads move down one row.
    doc = lo.ouvrir(os.path.join(installes, "FC_A3.xlsx"))
    page = doc.getSheets().getByName("PAGE01")
    page.getRows().insertByIndex(3, 1)
    page.getCellRangeByName("A4").setString("Magasin central")
    lo.enregistrer(doc, os.path.join(sortie, "ligne.xlsx"))
    doc.close(True)


def partagees(sortie):
    """The value column as Excel saves it: one shared formula for L7:L106 (LibreOffice writes
    each formula out)."""
    source = os.path.join(sortie, "formules.xlsx")
    cible = os.path.join(sortie, "partagees.xlsx")
    with zipfile.ZipFile(source) as z:
        parties = [(i, z.read(i.filename)) for i in z.infolist()]
    with zipfile.ZipFile(cible, "w", zipfile.ZIP_DEFLATED) as z:
        for info, octets in parties:
            if info.filename == "xl/worksheets/sheet1.xml":
                texte = octets.decode("utf-8")

                def partager(m):
                    ligne = int(m.group(2))
                    if ligne == 7:
                        f = '<f t="shared" ref="L7:L106" si="0">E7*F7</f>'
                    else:
                        f = '<f t="shared" si="0"/>'
                    return m.group(1) + f + m.group(3)

                texte, n = re.subn(r'(<c r="L(\d+)"[^>]*>)<f[^>]*>E\d+\*F\d+</f>(<v>[^<]*</v>)?',
                                   lambda m: partager(m) if 7 <= int(m.group(2)) <= 106
                                   else m.group(0), texte)
                if n != 100:
                    raise RuntimeError("%d value formulas found, 100 expected" % n)
                octets = texte.encode("utf-8")
            z.writestr(info, octets)


def textes(lo, installes, sortie):
    doc = lo.ouvrir(os.path.join(installes, "menuh_fr.docx"))
    # the heading the user retyped, in another font
    texte = doc.getText()
    debut = texte.getStart()
    debut.setString("CANTINE DU LYCEE - ")
    debut.CharWeight = 150.0
    for ext in ("docx", "doc", "odt"):
        lo.enregistrer(doc, os.path.join(sortie, "menu." + ext))
    doc.close(True)


def main(args):
    if len(args) != 2:
        print(__doc__.strip().splitlines()[3].strip(), file=sys.stderr)
        return 2
    installes, sortie = args
    os.makedirs(sortie, exist_ok=True)
    lo = LibreOffice()
    try:
        classeurs(lo, installes, sortie)
        textes(lo, installes, sortie)
    finally:
        lo.fermer()
    partagees(sortie)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
