#!/usr/bin/env python3
"""Writes the XML parts of the office templates into data/modeles/<name>/.

The parts are committed and zipped at build time (CMake); this script is how they were authored.
Run it again after changing a layout here: python3 scripts/office-templates.py
"""
import os
import shutil
from xml.sax.saxutils import escape

TOP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "modeles")

DECL = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
NS_MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
NS_R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
NS_PKG_REL = "http://schemas.openxmlformats.org/package/2006/relationships"
REL_DOC = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument"
REL_CORE = "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties"
REL_APP = ("http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
           "extended-properties")


def write(folder, part, text):
    path = os.path.join(folder, part)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(DECL + text)


def col_name(c):
    s = ""
    while c:
        c, r = divmod(c - 1, 26)
        s = chr(65 + r) + s
    return s


def core(title):
    return ('<cp:coreProperties xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/'
            'core-properties" xmlns:dc="http://purl.org/dc/elements/1.1/" '
            'xmlns:dcterms="http://purl.org/dc/terms/" '
            'xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">'
            f'<dc:title>{escape(title)}</dc:title><dc:creator>Qorda</dc:creator>'
            '</cp:coreProperties>')


APP = ('<Properties xmlns="http://schemas.openxmlformats.org/officeDocument/2006/extended-properties">'
       '<Application>Qorda</Application></Properties>')

# ---------------------------------------------------------------------------------------------
# Spreadsheets

# Cell styles (index in cellXfs).
S_TXT, S_NUM, S_HEAD, S_TITLE, S_LABEL, S_BOX, S_PLAIN, S_INT, S_PCT, S_TOTAL, S_RLABEL, \
    S_CENTER, S_AR, S_BOLDC, S_FRAME, S_SMALLC, S_TOTALTXT, S_FIELD, S_WORDS, S_TXTFIT = range(1, 21)

STYLES = f'''<styleSheet xmlns="{NS_MAIN}">
<fonts count="6">
<font><sz val="10"/><name val="DejaVu Sans"/><family val="2"/></font>
<font><b/><sz val="10"/><name val="DejaVu Sans"/><family val="2"/></font>
<font><b/><sz val="14"/><name val="DejaVu Sans"/><family val="2"/></font>
<font><b/><sz val="11"/><name val="DejaVu Sans"/><family val="2"/></font>
<font><b/><sz val="12"/><name val="DejaVu Sans"/><family val="2"/></font>
<font><sz val="8"/><name val="DejaVu Sans"/><family val="2"/></font>
</fonts>
<fills count="3">
<fill><patternFill patternType="none"/></fill>
<fill><patternFill patternType="gray125"/></fill>
<fill><patternFill patternType="solid"><fgColor rgb="FFD9D9D9"/><bgColor indexed="64"/></patternFill></fill>
</fills>
<borders count="3">
<border><left/><right/><top/><bottom/><diagonal/></border>
<border><left style="thin"><color auto="1"/></left><right style="thin"><color auto="1"/></right><top style="thin"><color auto="1"/></top><bottom style="thin"><color auto="1"/></bottom><diagonal/></border>
<border><left style="medium"><color auto="1"/></left><right style="medium"><color auto="1"/></right><top style="medium"><color auto="1"/></top><bottom style="medium"><color auto="1"/></bottom><diagonal/></border>
</borders>
<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>
<cellXfs count="21">
<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>
<xf numFmtId="49" fontId="0" fillId="0" borderId="1" xfId="0" applyNumberFormat="1" applyBorder="1" applyAlignment="1"><alignment vertical="center"/></xf>
<xf numFmtId="4" fontId="0" fillId="0" borderId="1" xfId="0" applyNumberFormat="1" applyBorder="1" applyAlignment="1"><alignment vertical="center"/></xf>
<xf numFmtId="0" fontId="1" fillId="2" borderId="1" xfId="0" applyFont="1" applyFill="1" applyBorder="1" applyAlignment="1"><alignment horizontal="center" vertical="center" wrapText="1"/></xf>
<xf numFmtId="0" fontId="2" fillId="0" borderId="0" xfId="0" applyFont="1" applyAlignment="1"><alignment horizontal="center" vertical="center"/></xf>
<xf numFmtId="0" fontId="3" fillId="0" borderId="0" xfId="0" applyFont="1" applyAlignment="1"><alignment vertical="center"/></xf>
<xf numFmtId="49" fontId="0" fillId="0" borderId="1" xfId="0" applyNumberFormat="1" applyBorder="1" applyAlignment="1"><alignment horizontal="left" vertical="top" wrapText="1"/></xf>
<xf numFmtId="49" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1" applyAlignment="1"><alignment vertical="center"/></xf>
<xf numFmtId="3" fontId="0" fillId="0" borderId="1" xfId="0" applyNumberFormat="1" applyBorder="1" applyAlignment="1"><alignment horizontal="center" vertical="center"/></xf>
<xf numFmtId="10" fontId="0" fillId="0" borderId="1" xfId="0" applyNumberFormat="1" applyBorder="1" applyAlignment="1"><alignment horizontal="center" vertical="center"/></xf>
<xf numFmtId="4" fontId="1" fillId="2" borderId="1" xfId="0" applyNumberFormat="1" applyFont="1" applyFill="1" applyBorder="1" applyAlignment="1"><alignment vertical="center"/></xf>
<xf numFmtId="0" fontId="1" fillId="0" borderId="0" xfId="0" applyFont="1" applyAlignment="1"><alignment horizontal="right" vertical="center"/></xf>
<xf numFmtId="49" fontId="0" fillId="0" borderId="1" xfId="0" applyNumberFormat="1" applyBorder="1" applyAlignment="1"><alignment horizontal="center" vertical="center" wrapText="1"/></xf>
<xf numFmtId="49" fontId="4" fillId="0" borderId="0" xfId="0" applyNumberFormat="1" applyFont="1" applyAlignment="1"><alignment horizontal="right" vertical="center" readingOrder="2"/></xf>
<xf numFmtId="49" fontId="3" fillId="0" borderId="0" xfId="0" applyNumberFormat="1" applyFont="1" applyAlignment="1"><alignment horizontal="center" vertical="center"/></xf>
<xf numFmtId="49" fontId="4" fillId="0" borderId="2" xfId="0" applyNumberFormat="1" applyFont="1" applyBorder="1" applyAlignment="1"><alignment horizontal="center" vertical="center" wrapText="1"/></xf>
<xf numFmtId="49" fontId="5" fillId="0" borderId="1" xfId="0" applyNumberFormat="1" applyFont="1" applyBorder="1" applyAlignment="1"><alignment horizontal="center" vertical="center" shrinkToFit="1"/></xf>
<xf numFmtId="49" fontId="1" fillId="2" borderId="1" xfId="0" applyNumberFormat="1" applyFont="1" applyFill="1" applyBorder="1" applyAlignment="1"><alignment horizontal="right" vertical="center"/></xf>
<xf numFmtId="49" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1" applyAlignment="1"><alignment horizontal="left" vertical="center" shrinkToFit="1"/></xf>
<xf numFmtId="49" fontId="3" fillId="0" borderId="0" xfId="0" applyNumberFormat="1" applyFont="1" applyAlignment="1"><alignment horizontal="left" vertical="center" wrapText="1"/></xf>
<xf numFmtId="49" fontId="0" fillId="0" borderId="1" xfId="0" applyNumberFormat="1" applyBorder="1" applyAlignment="1"><alignment vertical="center" shrinkToFit="1"/></xf>
</cellXfs>
<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>
</styleSheet>'''


class Sheet:
    def __init__(self, name, widths, paper, landscape, height=15):
        self.name = name
        self.widths = widths  # {column: width}
        self.paper = paper  # 8 = A3, 9 = A4
        self.landscape = landscape
        self.height = height
        self.cells = {}
        self.heights = {}
        self.merges = []
        self.print_area = None
        self.fit_width = True
        self.rtl = False

    def put(self, ref_row, col, value=None, style=S_TXT):
        self.cells[(ref_row, col)] = (value, style)

    def box(self, r1, c1, r2, c2, style=S_TXT, value=None, merge=True):
        for r in range(r1, r2 + 1):
            for c in range(c1, c2 + 1):
                self.cells.setdefault((r, c), (None, style))
                if self.cells[(r, c)][0] is None:
                    self.cells[(r, c)] = (None, style)
        if value is not None:
            self.cells[(r1, c1)] = (value, style)
        if merge and (r1 != r2 or c1 != c2):
            self.merges.append((r1, c1, r2, c2))

    def xml(self):
        rows = sorted({r for r, _ in self.cells} | set(self.heights))
        maxc = max(c for _, c in self.cells)
        maxr = max(rows)
        out = [f'<worksheet xmlns="{NS_MAIN}" xmlns:r="{NS_R}">']
        if self.fit_width:
            out.append('<sheetPr><pageSetUpPr fitToPage="1"/></sheetPr>')
        out.append(f'<dimension ref="A1:{col_name(maxc)}{maxr}"/>')
        rtl = ' rightToLeft="1"' if self.rtl else ''
        out.append(f'<sheetViews><sheetView tabSelected="1"{rtl} workbookViewId="0">'
                   '<selection activeCell="A1" sqref="A1"/></sheetView></sheetViews>')
        out.append(f'<sheetFormatPr defaultRowHeight="{self.height}"/>')
        out.append('<cols>')
        for c in sorted(self.widths):
            out.append(f'<col min="{c}" max="{c}" width="{self.widths[c]}" customWidth="1"/>')
        out.append('</cols><sheetData>')
        for r in rows:
            h = self.heights.get(r)
            attr = f' ht="{h}" customHeight="1"' if h else ''
            out.append(f'<row r="{r}"{attr}>')
            for c in sorted(c for rr, c in self.cells if rr == r):
                value, style = self.cells[(r, c)]
                ref = f'{col_name(c)}{r}'
                if value is None:
                    out.append(f'<c r="{ref}" s="{style}"/>')
                elif isinstance(value, str) and value.startswith('='):
                    out.append(f'<c r="{ref}" s="{style}"><f>{escape(value[1:])}</f></c>')
                elif isinstance(value, (int, float)):
                    out.append(f'<c r="{ref}" s="{style}"><v>{value}</v></c>')
                else:
                    sp = ' xml:space="preserve"' if value != value.strip() else ''
                    out.append(f'<c r="{ref}" s="{style}" t="inlineStr"><is><t{sp}>'
                               f'{escape(value)}</t></is></c>')
            out.append('</row>')
        out.append('</sheetData>')
        if self.merges:
            out.append(f'<mergeCells count="{len(self.merges)}">')
            for r1, c1, r2, c2 in self.merges:
                out.append(f'<mergeCell ref="{col_name(c1)}{r1}:{col_name(c2)}{r2}"/>')
            out.append('</mergeCells>')
        out.append('<printOptions horizontalCentered="1"/>')
        out.append('<pageMargins left="0.4" right="0.4" top="0.5" bottom="0.5" header="0.3" '
                   'footer="0.3"/>')
        orient = 'landscape' if self.landscape else 'portrait'
        fit = ' fitToWidth="1" fitToHeight="0"' if self.fit_width else ''
        out.append(f'<pageSetup paperSize="{self.paper}" orientation="{orient}"{fit}/>')
        out.append('<headerFooter><oddFooter>&amp;CPage &amp;P / &amp;N</oddFooter></headerFooter>')
        out.append('</worksheet>')
        return ''.join(out)


def workbook(name, title, sheet):
    folder = os.path.join(TOP, name)
    shutil.rmtree(folder, ignore_errors=True)
    write(folder, '[Content_Types].xml',
          '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
          '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
          '<Default Extension="xml" ContentType="application/xml"/>'
          '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
          '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
          '<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>'
          '<Override PartName="/docProps/core.xml" ContentType="application/vnd.openxmlformats-package.core-properties+xml"/>'
          '<Override PartName="/docProps/app.xml" ContentType="application/vnd.openxmlformats-officedocument.extended-properties+xml"/>'
          '</Types>')
    write(folder, '_rels/.rels',
          f'<Relationships xmlns="{NS_PKG_REL}">'
          f'<Relationship Id="rId1" Type="{REL_DOC}" Target="xl/workbook.xml"/>'
          f'<Relationship Id="rId2" Type="{REL_CORE}" Target="docProps/core.xml"/>'
          f'<Relationship Id="rId3" Type="{REL_APP}" Target="docProps/app.xml"/>'
          '</Relationships>')
    write(folder, 'docProps/core.xml', core(title))
    write(folder, 'docProps/app.xml', APP)
    names = ''
    if sheet.print_area:
        names = (f'<definedNames><definedName name="_xlnm.Print_Area" localSheetId="0">'
                 f"'{sheet.name}'!{sheet.print_area}</definedName></definedNames>")
    write(folder, 'xl/workbook.xml',
          f'<workbook xmlns="{NS_MAIN}" xmlns:r="{NS_R}">'
          '<bookViews><workbookView activeTab="0"/></bookViews>'
          f'<sheets><sheet name="{sheet.name}" sheetId="1" r:id="rId1"/></sheets>{names}'
          '<calcPr calcId="0" fullCalcOnLoad="1"/></workbook>')
    write(folder, 'xl/_rels/workbook.xml.rels',
          f'<Relationships xmlns="{NS_PKG_REL}">'
          '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>'
          '<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>'
          '</Relationships>')
    write(folder, 'xl/styles.xml', STYLES)
    write(folder, 'xl/worksheets/sheet1.xml', sheet.xml())


def daily_sheet(creche):
    # A3 landscape: articles on the left (A..K), headcounts, menus and meal figures on the right.
    widths = {1: 8, 2: 30, 3: 10, 4: 10, 5: 10, 6: 10, 7: 10, 8: 12, 9: 10, 10: 10, 11: 13,
              12: 3, 13: 32, 14: 11, 15: 11, 16: 11}
    s = Sheet('PAGE01', widths, 8, True)
    s.box(1, 1, 1, 11, S_LABEL)  # the establishment line (written)
    s.put(2, 1, 'FEUILLE DE CONSOMMATION JOURNALIERE', S_TITLE)
    s.merges.append((2, 1, 2, 16))
    s.heights[2] = 24
    s.put(3, 11, 'Journée du :', S_RLABEL)
    s.put(3, 12, None, S_PLAIN)  # the day (written), spills over M
    s.box(5, 1, 6, 1, S_HEAD, 'Code')
    s.box(5, 2, 6, 2, S_HEAD, 'Désignation')
    for c, label in ((3, 'Reste de la veille'), (5, 'Entrées'), (7, 'Sorties')):
        s.box(5, c, 5, c + 1, S_HEAD, label)
    s.box(5, 9, 5, 11, S_HEAD, 'Reste du jour')
    for c, label in enumerate(('Quantité', 'P.U', 'Quantité', 'P.U', 'Quantité', 'Valeur',
                               'Quantité', 'P.U', 'Valeur'), start=3):
        s.put(6, c, label, S_HEAD)
    s.heights[5] = 20
    s.heights[6] = 20
    for r in range(7, 107):
        s.put(r, 1, None, S_CENTER)
        s.put(r, 2, None, S_TXT)
        for c in range(3, 12):
            s.put(r, c, None, S_NUM)
    # Headcounts of the day.
    for c, label in ((13, 'Catégorie'), (14, 'Petit Déj.'), (15, 'Déjeuner'), (16, 'Dîner')):
        s.put(7, c, label, S_HEAD)
    for r in range(8, 22):
        s.put(r, 13, None, S_TXT)
        for c in (14, 15, 16):
            s.put(r, c, None, S_INT)
    for label_row, text_row, last, label in ((23, 24, 31, 'MENU DU PETIT DEJEUNER'),
                                             (32, 33, 42, 'MENU DU DEJEUNER'),
                                             (43, 44, 55, 'MENU DU DINER')):
        s.box(label_row, 13, label_row, 16, S_HEAD, label)
        s.box(text_row, 13, last, 16, S_BOX)
    if creche:
        s.box(57, 13, 57, 16, S_HEAD, 'OBSERVATIONS')
        s.box(58, 13, 63, 16, S_BOX, 'Néant')
        s.box(65, 13, 65, 16, S_HEAD, 'VISA DE LA DIRECTRICE')
        s.box(66, 13, 70, 16, S_BOX, 'Cachet et signature')
    else:
        s.box(57, 13, 57, 16, S_HEAD, 'VALEUR DU PETIT DEJEUNER')
        s.box(58, 13, 58, 16, S_NUM)
        s.box(65, 13, 65, 16, S_HEAD, 'COUT PAR PERSONNE (PETIT DEJEUNER)')
        s.box(66, 13, 66, 16, S_NUM)
    s.put(73, 13, "L'ECONOME", S_BOLDC)
    s.put(73, 15, 'LE DIRECTEUR', S_BOLDC)
    s.print_area = '$A$1:$P$106'
    return s


def canteen_day():
    widths = {1: 24, 2: 9, 3: 22, 4: 10, 5: 2, 6: 2, 7: 22, 8: 7, 9: 7, 10: 7, 11: 8}
    s = Sheet('PAGE1', widths, 9, False)
    s.box(1, 1, 1, 11, S_AR)
    s.box(2, 1, 2, 8, S_LABEL)
    s.put(2, 9, 'Le :', S_RLABEL)
    s.put(2, 10, None, S_PLAIN)
    s.put(4, 1, 'FEUILLE JOURNALIERE DE CANTINE', S_TITLE)
    s.merges.append((4, 1, 4, 11))
    s.heights[4] = 24
    s.put(6, 1, 'Menus', S_HEAD)
    for c, label in ((2, 'Quantité'), (3, 'Désignation'), (4, 'P.U')):
        s.put(6, c, label, S_HEAD)
    for c, label in ((7, 'Catégorie'), (8, 'P.Déj'), (9, 'Déj'), (10, 'Dîner'), (11, 'Total')):
        s.put(7, c, label, S_HEAD)
    for label_row, first, last, label in ((7, 8, 13, 'Petit déjeuner'), (14, 15, 20, 'Déjeuner'),
                                          (21, 22, 27, 'Dîner')):
        s.put(label_row, 1, label, S_HEAD)
        s.box(first, 1, last, 1, S_BOX)
    for r in range(7, 45):
        s.put(r, 2, None, S_NUM)
        s.put(r, 3, None, S_TXTFIT)  # a long designation shrinks rather than being cut
        s.put(r, 4, None, S_NUM)
    for r in range(8, 12):
        s.put(r, 7, None, S_TXT)
        for c in (8, 9, 10, 11):
            s.put(r, c, None, S_INT)
    s.box(12, 7, 12, 10, S_RLABEL, 'Personnes nourries :', merge=True)
    s.cells[(12, 7)] = ('Personnes nourries :', S_RLABEL)
    s.put(13, 11, None, S_CENTER)
    s.box(19, 7, 19, 11, S_HEAD, 'Total des sorties')
    s.box(20, 8, 20, 11, S_TOTALTXT)
    s.box(24, 7, 24, 11, S_HEAD, 'Coût par personne nourrie')
    s.box(25, 10, 25, 11, S_TOTALTXT)
    s.put(47, 1, "L'ECONOME", S_BOLDC)
    s.put(47, 7, 'LE DIRECTEUR', S_BOLDC)
    s.merges.append((47, 7, 47, 11))
    s.print_area = '$A$1:$K$48'
    return s


def issue_note():
    widths = {1: 10, 2: 14, 3: 16, 4: 16, 5: 6, 6: 22}
    s = Sheet('PAGE1', widths, 9, False)
    s.box(1, 1, 1, 6, S_AR)
    s.box(3, 1, 3, 6, S_LABEL)
    s.box(6, 1, 8, 6, S_FRAME, 'BON DE SORTIE CANTINE')
    for c, label in ((1, 'Code'), (2, 'Quantité'), (3, 'Désignation')):
        s.put(12, c, label, S_HEAD)
    s.box(12, 3, 12, 6, S_HEAD, 'Désignation')
    s.heights[12] = 20
    for r in range(13, 35):
        s.put(r, 1, None, S_CENTER)
        s.put(r, 2, None, S_NUM)
        s.box(r, 3, r, 6, S_TXT)
    for c, label in ((1, 'LE MAGASINIER'), (4, "L'ECONOME"), (6, 'LE CHEF CUISINIER')):
        s.put(37, c, label, S_BOLDC if c != 1 else S_LABEL)
    for c in (1, 4, 6):
        s.put(36, c, None, S_PLAIN)
    s.print_area = '$A$1:$F$42'
    return s


def invoice():
    # 28 narrow columns so that the blocks of the lines can be merged freely.
    widths = {c: (5.2 if c <= 6 else 3.2 if c <= 16 else 3.6) for c in range(1, 29)}
    s = Sheet('FACTURE', widths, 9, False)
    s.put(2, 1, 'FACTURE', S_TITLE)
    s.merges.append((2, 1, 4, 28))
    s.put(8, 22, None, S_LABEL)  # the number (written)
    s.put(8, 17, 'Facture', S_RLABEL)
    s.merges.append((8, 17, 8, 21))
    labels = ('Nom et prénom :', 'Raison sociale :', 'N° R.C :', 'N° Id. fiscal :',
              'N° Art. impôt :', 'N.I.S :', 'Compte :', 'Adresse :', '')
    for i, label in enumerate(labels):
        r = 6 + i
        if label:
            s.put(r, 1, label, S_PLAIN)
            s.merges.append((r, 1, r, 7))
        # The supplier's fields run up to the next written cell, left-aligned in any script
        # and shrunk rather than cut.
        last = 16 if r == 8 else 22 if r in (12, 13) else 28
        s.box(r, 8, r, last, S_FIELD)
    s.put(12, 23, None, S_LABEL)  # the province (written)
    s.put(13, 23, None, S_LABEL)  # the date (written)
    s.put(16, 1, 'Doit :', S_LABEL)
    s.box(18, 5, 18, 28, S_LABEL)
    # Carried totals (copied after every 24 lines, then deleted).
    s.box(20, 1, 20, 23, S_RLABEL, 'A REPORTER')
    s.box(20, 24, 20, 28, S_TOTAL)
    s.box(21, 1, 21, 23, S_RLABEL, 'REPORT')
    s.box(21, 24, 21, 28, S_TOTAL)
    # Column headers of the lines.
    for c1, c2, label in ((1, 3, 'B.C'), (4, 6, 'B.L'), (7, 16, 'Désignation'),
                          (17, 19, 'Quantité'), (20, 23, 'Prix unitaire'), (24, 28, 'Montant')):
        s.box(22, c1, 22, c2, S_HEAD, label)
    s.heights[22] = 22
    # The line copied for each purchase.
    for c1, c2, style in ((1, 3, S_SMALLC), (4, 6, S_SMALLC), (7, 16, S_TXT), (17, 19, S_NUM),
                          (20, 23, S_NUM), (24, 28, S_NUM)):
        s.box(23, c1, 23, c2, style)
    s.heights[23] = 16
    # Blank rows of the header kept low, so that 24 lines fit on the first page.
    for r in (1, 5, 15, 17, 19):
        s.heights[r] = 8
    # The foot, copied once after the lines.
    s.box(24, 17, 24, 23, S_HEAD, 'TOTAL H.T')
    s.box(24, 24, 24, 28, S_TOTAL)
    s.box(25, 17, 25, 21, S_HEAD, 'T.V.A')
    s.put(25, 22, None, S_PCT)
    s.put(25, 23, None, S_PCT)
    s.merges.append((25, 22, 25, 23))
    s.box(25, 24, 25, 28, S_NUM, '=X24*V25')
    s.box(26, 17, 26, 23, S_HEAD, 'TOTAL T.T.C')
    s.box(26, 24, 26, 28, S_TOTAL, '=X24+X25')
    s.box(27, 1, 27, 28, S_PLAIN, 'Arrêtée la présente facture à la somme de :')
    s.box(28, 2, 28, 28, S_WORDS)  # the amount in words, on two lines when long
    s.heights[28] = 30
    s.put(29, 18, 'LE FOURNISSEUR', S_BOLDC)
    s.merges.append((29, 18, 29, 28))
    s.heights[29] = 40
    for r in range(30, 34):
        s.put(r, 1, None, S_PLAIN)
    s.print_area = '$A$1:$AB$33'
    return s


# ---------------------------------------------------------------------------------------------
# Word-processor documents

NS_W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"


def run(text, bold=False, size=None, rtl=False):
    props = ''
    if bold:
        props += '<w:b/><w:bCs/>'
    if size:
        props += f'<w:sz w:val="{size}"/><w:szCs w:val="{size}"/>'
    if rtl:
        props += '<w:rtl/>'
    t = f'<w:t xml:space="preserve">{escape(text)}</w:t>' if text else ''
    return f'<w:r><w:rPr>{props}</w:rPr>{t}</w:r>' if (t or props) else ''


def para(text='', align='center', bold=False, size=None, rtl=False):
    bidi = '<w:bidi/>' if rtl else ''
    mark = ('<w:rPr>' + ('<w:b/><w:bCs/>' if bold else '') +
            (f'<w:sz w:val="{size}"/><w:szCs w:val="{size}"/>' if size else '') +
            ('<w:rtl/>' if rtl else '') + '</w:rPr>')
    return (f'<w:p><w:pPr>{bidi}<w:spacing w:before="0" w:after="0"/><w:jc w:val="{align}"/>'
            f'{mark}</w:pPr>{run(text, bold, size, rtl)}</w:p>')


def table(rows, widths, rtl, borders=True, shade_first=False, height=None):
    grid = ''.join(f'<w:gridCol w:w="{w}"/>' for w in widths)
    b = ('<w:tblBorders>' + ''.join(
        f'<w:{side} w:val="single" w:sz="6" w:space="0" w:color="000000"/>'
        for side in ('top', 'left', 'bottom', 'right', 'insideH', 'insideV')) +
        '</w:tblBorders>') if borders else ''
    bidi = '<w:bidiVisual/>' if rtl else ''
    out = [f'<w:tbl><w:tblPr>{bidi}<w:tblW w:w="{sum(widths)}" w:type="dxa"/><w:jc w:val="center"/>'
           f'{b}<w:tblLayout w:type="fixed"/></w:tblPr><w:tblGrid>{grid}</w:tblGrid>']
    for i, cells in enumerate(rows):
        trh = f'<w:trPr><w:trHeight w:val="{height}"/></w:trPr>' if height and i > 0 else ''
        out.append(f'<w:tr>{trh}')
        for j, cell in enumerate(cells):
            text, align, bold = cell
            shade = ('<w:shd w:val="clear" w:color="auto" w:fill="D9D9D9"/>'
                     if shade_first and (i == 0) else '')
            out.append(f'<w:tc><w:tcPr><w:tcW w:w="{widths[j]}" w:type="dxa"/>{shade}'
                       f'<w:vAlign w:val="center"/></w:tcPr>'
                       f'{para(text, align, bold, 22, rtl)}</w:tc>')
        out.append('</w:tr>')
    out.append('</w:tbl>')
    return ''.join(out)


def docx(name, title, body, rtl):
    folder = os.path.join(TOP, name)
    shutil.rmtree(folder, ignore_errors=True)
    write(folder, '[Content_Types].xml',
          '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
          '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
          '<Default Extension="xml" ContentType="application/xml"/>'
          '<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>'
          '<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>'
          '<Override PartName="/docProps/core.xml" ContentType="application/vnd.openxmlformats-package.core-properties+xml"/>'
          '<Override PartName="/docProps/app.xml" ContentType="application/vnd.openxmlformats-officedocument.extended-properties+xml"/>'
          '</Types>')
    write(folder, '_rels/.rels',
          f'<Relationships xmlns="{NS_PKG_REL}">'
          f'<Relationship Id="rId1" Type="{REL_DOC}" Target="word/document.xml"/>'
          f'<Relationship Id="rId2" Type="{REL_CORE}" Target="docProps/core.xml"/>'
          f'<Relationship Id="rId3" Type="{REL_APP}" Target="docProps/app.xml"/>'
          '</Relationships>')
    write(folder, 'word/_rels/document.xml.rels',
          f'<Relationships xmlns="{NS_PKG_REL}">'
          '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>'
          '</Relationships>')
    font = 'Noto Naskh Arabic' if rtl else 'DejaVu Sans'
    write(folder, 'word/styles.xml',
          f'<w:styles xmlns:w="{NS_W}"><w:docDefaults><w:rPrDefault><w:rPr>'
          f'<w:rFonts w:ascii="DejaVu Sans" w:hAnsi="DejaVu Sans" w:cs="{font}"/>'
          '<w:sz w:val="22"/><w:szCs w:val="22"/><w:lang w:val="fr-FR" w:bidi="ar-DZ"/>'
          '</w:rPr></w:rPrDefault><w:pPrDefault><w:pPr><w:spacing w:after="0"/></w:pPr>'
          '</w:pPrDefault></w:docDefaults>'
          '<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/>'
          '</w:style></w:styles>')
    write(folder, 'docProps/core.xml', core(title))
    write(folder, 'docProps/app.xml', APP)
    write(folder, 'word/document.xml',
          f'<w:document xmlns:w="{NS_W}" xmlns:r="{NS_R}"><w:body>{body}'
          '<w:sectPr><w:pgSz w:w="16838" w:h="11906" w:orient="landscape"/>'
          '<w:pgMar w:top="850" w:right="850" w:bottom="850" w:left="850" w:header="425" '
          'w:footer="425" w:gutter="0"/>' + ('<w:bidi/>' if rtl else '') +
          '</w:sectPr></w:body></w:document>')


def weekly_menu_ar():
    c = 'center'
    r = 'right'
    head = table([[('', r, True)], [('', r, True)]], [14800], True, borders=False)
    period = table([[('من', c, True), ('', c, False), ('إلى', c, True), ('', c, False)]],
                   [1400, 2600, 1400, 2600], True)
    days = ['الأحد', 'الإثنين', 'الثلاثاء', 'الأربعاء', 'الخميس', 'الجمعة', 'السبت']
    rows = [[('الأيام', c, True), ('فطور الصباح', c, True), ('الغداء', c, True),
             ('العشاء', c, True)]]
    rows += [[(f'{i} - {d}', c, True), ('', c, False), ('', c, False), ('', c, False)]
             for i, d in enumerate(days, start=1)]
    week = table(rows, [2200, 4200, 4200, 4200], True, shade_first=True, height=900)
    body = (para('الجمهورية الجزائرية الديمقراطية الشعبية', 'center', True, 24, True) + head +
            para() + para('قائمة الوجبات الأسبوعية', 'center', True, 32, True) + period + para() +
            week + para() +
            table([[('المقتصد', c, True), ('الطبيب', c, True), ('المدير', c, True)]],
                  [4900, 4900, 4900], True, borders=False))
    return body


def weekly_menu_fr():
    c = 'center'
    left = 'left'
    head = table([[('REPUBLIQUE ALGERIENNE DEMOCRATIQUE ET POPULAIRE', c, True)],
                  [('', left, True)], [('', left, False)], [('', left, False)],
                  [('', left, True)]], [14800], False, borders=False)
    period = table([[('Du', c, True), ('', c, False), ('Au', c, True), ('', c, False)]],
                   [1400, 2600, 1400, 2600], False)
    days = ['Dimanche', 'Lundi', 'Mardi', 'Mercredi', 'Jeudi', 'Vendredi', 'Samedi']
    # Meals from right to left, the day on the right, as on the Arabic menu.
    rows = [[('Dîner', c, True), ('Déjeuner', c, True), ('Petit Déjeuner', c, True),
             ('Jours', c, True)]]
    rows += [[('', c, False), ('', c, False), ('', c, False), (f'{i} - {d}', c, True)]
             for i, d in enumerate(days, start=1)]
    week = table(rows, [4200, 4200, 4200, 2200], False, shade_first=True, height=900)
    body = (head + para() + para('MENU HEBDOMADAIRE', 'center', True, 32) + period + para() +
            week + para() +
            table([[("L'ECONOME", c, True), ('LE MEDECIN', c, True), ('LE DIRECTEUR', c, True)]],
                  [4900, 4900, 4900], False, borders=False))
    return body


def main():
    workbook('FC_A3', 'FEUILLE CONSOMMATION JOURNALIERE', daily_sheet(False))
    workbook('FC_A3_CRECHE', 'FEUILLE CONSOMMATION JOURNALIERE', daily_sheet(True))
    workbook('FJ_cantine', 'FEUILLE JOURNALIERE DE CANTINE', canteen_day())
    workbook('Bon_sortie_cantine', 'BON DE SORTIE CANTINE', issue_note())
    workbook('facture', 'Facture', invoice())
    docx('menuh', 'MENU HEBDOMADAIRE', weekly_menu_ar(), True)
    docx('menuh_fr', 'MENU HEBDOMADAIRE', weekly_menu_fr(), False)


if __name__ == '__main__':
    main()
