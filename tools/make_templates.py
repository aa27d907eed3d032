#!/usr/bin/python3
"""Writes the .xlsx report templates of resources/templates/.

Run with Debian's python3 (package python3-openpyxl) from anywhere, once
zavok2010-cli is built (the chapter sheets take their labels from it):

    /usr/bin/python3 tools/make_templates.py [--cli PATH-OF-zavok2010-cli]

The output is reproducible (fixed dates inside and in the zip), so running
it again changes no file unless this script changed. Each template is a
printed list: a title, the position it belongs to, a header band repeated on
every page and one row marked "#DBF" that the program repeats per record.
"""
import argparse
import datetime
import io
import json
import os
import subprocess
import zipfile

from openpyxl import Workbook
from openpyxl.utils import get_column_letter
from openpyxl.styles import Alignment, Border, Font, PatternFill, Side
from openpyxl.worksheet.properties import PageSetupProperties

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "resources", "templates")
FIXED = datetime.datetime(2010, 1, 1)

FONT = "Arial"
thin = Side(style="thin")
medium = Side(style="medium")
BOX = Border(left=thin, right=thin, top=thin, bottom=thin)
HEADER_FILL = PatternFill("solid", fgColor="D9D9D9")
TITLE = Font(name=FONT, size=14, bold=True)
SUBTITLE = Font(name=FONT, size=10, italic=True)
LABEL = Font(name=FONT, size=10)
VALUE = Font(name=FONT, size=10, bold=True)
HEADER = Font(name=FONT, size=9, bold=True)
DATA = Font(name=FONT, size=10)


def new_sheet(title, landscape):
    wb = Workbook()
    wb.properties.creator = "Zavok 2010"
    wb.properties.created = FIXED
    wb.properties.modified = FIXED
    ws = wb.active
    ws.title = title
    page_setup(ws, landscape)
    return wb, ws


def page_setup(ws, landscape):
    """A4, the columns fitted to the page width, the page number below."""
    ws.sheet_format.defaultRowHeight = 13.2
    ws.page_setup.paperSize = ws.PAPERSIZE_A4
    ws.page_setup.orientation = "landscape" if landscape else "portrait"
    # fit the columns to the page width, as many pages down as needed
    ws.sheet_properties.pageSetUpPr = PageSetupProperties(fitToPage=True)
    ws.page_setup.fitToWidth = 1
    ws.page_setup.fitToHeight = 0
    ws.print_options.horizontalCentered = True
    ws.page_margins.left = ws.page_margins.right = 0.4
    ws.page_margins.top = 0.5
    ws.page_margins.bottom = 0.6
    ws.page_margins.header = 0.3
    ws.page_margins.footer = 0.3
    ws.oddFooter.center.text = "Pagina &P din &N"
    ws.oddFooter.center.size = 8
    ws.oddFooter.center.font = FONT


def title(ws, text, last_column, subtitle=None):
    ws.cell(row=1, column=1, value=text).font = TITLE
    ws.merge_cells(start_row=1, start_column=1, end_row=1, end_column=last_column)
    ws.cell(row=1, column=1).alignment = Alignment(horizontal="center", vertical="center", wrap_text=True)
    ws.row_dimensions[1].height = 24
    if subtitle:
        ws.cell(row=2, column=1, value=subtitle).font = SUBTITLE
        ws.merge_cells(start_row=2, start_column=1, end_row=2, end_column=last_column)
        ws.cell(row=2, column=1).alignment = Alignment(horizontal="center")


def labels(ws, pairs):
    """(row, column, label, marker): the label right-aligned beside its marker."""
    for row, column, label, marker in pairs:
        cell = ws.cell(row=row, column=column, value=label)
        cell.font = LABEL
        cell.alignment = Alignment(horizontal="right")
        value = ws.cell(row=row, column=column + 1, value=marker)
        value.font = VALUE
        value.alignment = Alignment(horizontal="left")


def header_band(ws, first_row, columns, bands=()):
    """Column titles over one or two rows; bands are (title, first, last)
    columns spanning the first row, the other titles span both rows."""
    two_rows = bool(bands)
    last_row = first_row + 1 if two_rows else first_row
    banded = set()
    for text, first, last in bands:
        ws.cell(row=first_row, column=first, value=text)
        ws.merge_cells(start_row=first_row, start_column=first, end_row=first_row, end_column=last)
        banded.update(range(first, last + 1))
    for index, (text, _, _) in enumerate(columns, start=1):
        if index in banded:
            ws.cell(row=last_row, column=index, value=text)
        else:
            ws.cell(row=first_row, column=index, value=text)
            if two_rows:
                ws.merge_cells(start_row=first_row, start_column=index, end_row=last_row, end_column=index)
    for row in range(first_row, last_row + 1):
        ws.row_dimensions[row].height = 27 if not two_rows else 18
        for index in range(1, len(columns) + 1):
            cell = ws.cell(row=row, column=index)
            cell.font = HEADER
            cell.fill = HEADER_FILL
            cell.border = BOX
            cell.alignment = Alignment(horizontal="center", vertical="center", wrap_text=True)
    if two_rows:
        ws.row_dimensions[last_row].height = 27
    ws.print_title_rows = "${0}:${1}".format(first_row, last_row)
    ws.freeze_panes = ws.cell(row=last_row + 1, column=1)
    return last_row


def data_row(ws, row, columns, marker_column, height):
    """The row the program repeats: one marker per column, "#DBF" beside.
    Its height is fixed (the copies take it): long texts wrap inside it or
    shrink to fit their cell."""
    ws.row_dimensions[row].height = height
    for index, (_, marker, layout) in enumerate(columns, start=1):
        cell = ws.cell(row=row, column=index, value=marker)
        cell.font = DATA
        cell.border = BOX
        align = layout.get("align", "left")
        cell.alignment = Alignment(horizontal=align, vertical="center", indent=1 if align != "center" else 0,
                                   wrap_text=layout.get("wrap", False), shrink_to_fit=layout.get("shrink", False))
        if "format" in layout:
            cell.number_format = layout["format"]
        ws.column_dimensions[cell.column_letter].width = layout["width"]
    ws.cell(row=row, column=marker_column, value="#DBF").font = Font(name=FONT, size=8, color="808080")


def save(wb, name):
    buffer = io.BytesIO()
    wb.save(buffer)
    # the same bytes on every run: fixed entry dates, same order
    source = zipfile.ZipFile(io.BytesIO(buffer.getvalue()))
    path = os.path.join(OUT, name)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as target:
        for item in source.infolist():
            info = zipfile.ZipInfo(item.filename, date_time=(2010, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            target.writestr(info, source.read(item.filename))
    print(path)


def model_opis():
    """Volume index (Opis) of one volume, ordered by position or by name."""
    columns = [
        ("Pozitia", "#POZ", {"width": 9, "align": "center"}),
        ("Persoana fizice / juridica", "#NUMEAF", {"width": 42, "shrink": True}),
        ("ROL unic", "#ROL", {"width": 11, "align": "center"}),
        ("Adresa", "#ADRESAAF", {"width": 50, "shrink": True}),
    ]
    wb, ws = new_sheet("Opis", landscape=False)
    title(ws, "O P I S", len(columns))
    ws.cell(row=1, column=1).font = Font(name=FONT, size=18, bold=True)
    labels(ws, [(3, 2, "Localitatea", "#LOCALIT"), (4, 2, "TIP", "#TIP"), (5, 2, "Volumul", "#VOLUM")])
    last = header_band(ws, 7, columns)
    data_row(ws, last + 1, columns, len(columns) + 1, 15)
    save(wb, "ModelOpis.xlsx")


def rap_c1():
    """Chapter 1: the members of one household in the reference year."""
    columns = [
        ("Nr. rand", "#RAND", {"width": 6, "align": "center"}),
        ("Nume si prenume", "#NUMEAF", {"width": 36, "shrink": True}),
        ("CNP", "#CNP", {"width": 15, "align": "center"}),
        ("Cod sex", "#CODSEX", {"width": 6, "align": "center"}),
        ("Denumire", "#DENUM", {"width": 20, "shrink": True}),
        ("Cod", "#COD", {"width": 6, "align": "center"}),
        ("Data nasterii", "#DATANAF", {"width": 12, "align": "center", "format": "dd.mm.yyyy"}),
        ("Decedat", "#DECEDAT", {"width": 8, "align": "center"}),
    ]
    wb, ws = new_sheet("Cap1", landscape=False)
    title(ws, "Capitolul I. Componenta gospodariei / exploatatiei agricole fara personalitate juridica",
          len(columns))
    labels(ws, [(3, 2, "Localitatea", "#LOCALITATEA"), (4, 2, "Tip", "#TIPUL"),
                (3, 5, "Volumul", "#VOLUMUL"), (4, 5, "Pozitia", "#POZITIA")])
    last = header_band(ws, 6, columns, bands=[("Legatura de rudenie cu capul gospodariei", 5, 6)])
    data_row(ws, last + 1, columns, len(columns) + 1, 15)
    save(wb, "RapC1.xlsx")


def rap_c2b():
    """Chapter 2b: the parcels of one household in the reference year."""
    columns = [
        ("Denumirea parcelei / tarlalei", "#TARLA", {"width": 18, "wrap": True}),
        ("Cod rand", "#RAND", {"width": 7, "align": "center"}),
        ("Intravilan", "#SUPINTXT", {"width": 10, "align": "right", "format": "0.0000"}),
        ("Extravilan", "#SUPEXTXT", {"width": 10, "align": "right", "format": "0.0000"}),
        ("Numar tarla", "#NRTARLA", {"width": 8, "align": "center"}),
        ("Nr. parcela", "#NRPARC", {"width": 9, "align": "center"}),
        ("Nr. cadastral", "#NRCAD", {"width": 11, "align": "center", "shrink": True}),
        ("Categoria de folosinta", "#CATEGTXT", {"width": 24, "wrap": True}),
        ("Bloc fizic", "#BLOCF", {"width": 8, "align": "center"}),
        ("Denumire act", "#ACT", {"width": 18, "wrap": True}),
        ("Nr.", "#NRACT", {"width": 8, "align": "center"}),
        ("Din data", "#DATAELIBT", {"width": 10, "align": "center", "format": "dd.mm.yyyy"}),
        ("Nord", "#VECN", {"width": 15, "wrap": True}),
        ("Sud", "#VECS", {"width": 15, "wrap": True}),
        ("Est", "#VECE", {"width": 15, "wrap": True}),
        ("Vest", "#VECV", {"width": 15, "wrap": True}),
    ]
    wb, ws = new_sheet("Cap2b", landscape=True)
    title(ws, "Capitolul II b). Identificarea pe parcele a terenurilor aflate in proprietate", len(columns))
    labels(ws, [(3, 1, "Localitatea", "#LOCALITATEA"), (4, 1, "Tip", "#TIPUL"),
                (3, 7, "Volumul", "#VOLUMUL"), (4, 7, "Pozitia", "#POZITIA")])
    last = header_band(ws, 6, columns, bands=[
        ("Suprafata - ha", 3, 4),
        ("Localizarea parcelei / tarla / sola", 5, 7),
        ("Document justificativ", 10, 12),
        ("Vecini", 13, 16),
    ])
    data_row(ws, last + 1, columns, len(columns) + 1, 26)
    save(wb, "RapC2b.xlsx")


NUMBER_FORMATS = {0: "0", 2: "0.00", 3: "0.000", 4: "0.0000"}


def grid_cell(ws, row, column, value, font=DATA, align="left", indent=0, number_format=None):
    cell = ws.cell(row=row, column=column, value=value)
    cell.font = font
    cell.border = BOX
    cell.alignment = Alignment(horizontal=align, vertical="center", wrap_text=align == "left", indent=indent)
    if number_format:
        cell.number_format = number_format
    return cell


def heading_rows(ws, first_row, fixed, fields):
    """A header over the fixed columns (each spanning every header row) and
    the field columns: their heading levels ("a|b") one per row, equal
    neighbours merged, then a row of units. Returns the last header row."""
    depth = max(len(f["heading"].split("|")) for f in fields)
    last_row = first_row + depth
    for index, text in enumerate(fixed, start=1):
        ws.cell(row=first_row, column=index, value=text)
        ws.merge_cells(start_row=first_row, start_column=index, end_row=last_row, end_column=index)
    first_field = len(fixed) + 1
    levels = []
    for field in fields:
        parts = field["heading"].split("|")
        # a short heading fills the rows down to the unit
        levels.append(parts + [None] * (depth - len(parts)))
    for level in range(depth):
        index = 0
        while index < len(fields):
            text = levels[index][level]
            end = index
            while (text is not None and end + 1 < len(fields) and levels[end + 1][level] == text
                   and levels[end + 1][:level] == levels[index][:level]):
                end += 1
            if text is not None:
                down = level
                while down + 1 < depth and all(levels[k][down + 1] is None for k in range(index, end + 1)):
                    down += 1
                ws.cell(row=first_row + level, column=first_field + index, value=text)
                if end > index or down > level:
                    ws.merge_cells(start_row=first_row + level, start_column=first_field + index,
                                   end_row=first_row + down, end_column=first_field + end)
            index = end + 1
    for index, field in enumerate(fields):
        ws.cell(row=last_row, column=first_field + index, value=field["unit"] or "nr.")
    for row in range(first_row, last_row + 1):
        ws.row_dimensions[row].height = 24
        for column in range(1, first_field + len(fields)):
            cell = ws.cell(row=row, column=column)
            cell.font = HEADER
            cell.fill = HEADER_FILL
            cell.border = BOX
            cell.alignment = Alignment(horizontal="center", vertical="center", wrap_text=True)
    ws.print_title_rows = "{0}:{1}".format(first_row, last_row)
    ws.freeze_panes = ws.cell(row=last_row + 1, column=1)
    return last_row


def sheet_title(ws, text, last_column, year):
    ws.cell(row=1, column=1, value="TOTALURI PE CAPITOLE").font = Font(name=FONT, size=9, italic=True)
    ws.cell(row=2, column=1, value=text).font = Font(name=FONT, size=12, bold=True)
    ws.merge_cells(start_row=2, start_column=1, end_row=2, end_column=last_column)
    ws.cell(row=2, column=1).alignment = Alignment(horizontal="center", vertical="center", wrap_text=True)
    ws.row_dimensions[2].height = 32
    if year:
        labels(ws, [(3, last_column - 1, "Anul", "[ANUL]")])


def total_summary(ws):
    columns = [("Nr. crt.", "%NRCRT", 8), ("Localitatea", "#LOCALIT", 34), ("Tip registru", "#TIPRA", 10),
               ("Volumul", "#VOLUM", 10), ("Numar pozitii", "#NRPOZ", 12)]
    for row, marker in ((1, "[Primaria]"), (2, "[Judetul]")):
        ws.cell(row=row, column=1, value=marker).font = VALUE
        ws.merge_cells(start_row=row, start_column=1, end_row=row, end_column=3)
    ws.cell(row=4, column=1, value="TOTALURI PE CAPITOLE").font = TITLE
    ws.merge_cells(start_row=4, start_column=1, end_row=4, end_column=len(columns))
    ws.cell(row=4, column=1).alignment = Alignment(horizontal="center")
    ws.row_dimensions[4].height = 24
    labels(ws, [(5, 3, "Anul", "[ANUL]")])
    for column, marker in ((2, "[Localitatea]"), (4, "[TipRA]")):
        ws.cell(row=6, column=column, value=marker).font = VALUE
    for index, (text, _, width) in enumerate(columns, start=1):
        grid_cell(ws, 8, index, text, HEADER, "center").fill = HEADER_FILL
        ws.column_dimensions[ws.cell(row=8, column=index).column_letter].width = width
    ws.row_dimensions[8].height = 27
    for index, (_, marker, _) in enumerate(columns, start=1):
        grid_cell(ws, 9, index, marker, align="left" if index == 2 else "center")
    ws.cell(row=9, column=len(columns) + 1, value="#DBF").font = Font(name=FONT, size=8, color="808080")
    ws.print_title_rows = "8:8"


def total_chapter(ws, sheet):
    fields = sheet["fields"]
    fixed = [sheet["labelTitle"] or "Categoria", "Cod rand"]
    last_column = len(fixed) + len(fields)
    sheet_title(ws, sheet["caption"], last_column, sheet["year"])
    last = heading_rows(ws, 5, fixed, fields)
    ws.column_dimensions["A"].width = 46
    ws.column_dimensions["B"].width = 6
    for index in range(len(fields)):
        ws.column_dimensions[ws.cell(row=1, column=3 + index).column_letter].width = 12
    for offset, row in enumerate(sheet["rows"], start=1):
        r = last + offset
        font = VALUE if row["total"] else DATA
        grid_cell(ws, r, 1, row["label"], font, indent=min(row["indent"], 10) // 2)
        grid_cell(ws, r, 2, "%02d" % row["code"], font, "center")
        for index, field in enumerate(fields):
            grid_cell(ws, r, 3 + index, field["marker"] + str(row["code"]), font, "right",
                      number_format=NUMBER_FORMATS[field["decimals"]])


def total_buildings(ws, sheet):
    fields = [{"heading": "Numar cladiri", "unit": "nr."}, {"heading": "Suprafata construita", "unit": "m.p."}]
    sheet_title(ws, sheet["caption"], 4, True)
    last = heading_rows(ws, 5, ["Denumire", "Nr. crt."], fields)
    for column, width in (("A", 46), ("B", 7), ("C", 14), ("D", 16)):
        ws.column_dimensions[column].width = width
    for offset, row in enumerate(sheet["rows"], start=1):
        r = last + offset
        grid_cell(ws, r, 1, row["label"])
        grid_cell(ws, r, 2, row["code"], align="center")
        grid_cell(ws, r, 3, "#T%d" % row["code"], align="right", number_format="0")
        grid_cell(ws, r, 4, "#S%d" % row["code"], align="right", number_format="0.00")
    for offset, note in enumerate(sheet["notes"], start=2):
        ws.cell(row=last + len(sheet["rows"]) + offset, column=1, value=note).font = Font(name=FONT, size=8)


def model_total(catalogue):
    """Totals per chapter: the volumes summed, then one sheet per chapter."""
    totals = catalogue["totals"]
    wb, ws = new_sheet("Rezumat", landscape=False)
    total_summary(ws)
    for sheet in totals["chapters"]:
        ws = wb.create_sheet(sheet["name"])
        page_setup(ws, landscape=len(sheet["fields"]) > 4)
        total_chapter(ws, sheet)
    ws = wb.create_sheet(totals["buildings"]["name"])
    page_setup(ws, landscape=False)
    total_buildings(ws, totals["buildings"])
    wb.active = 0
    save(wb, "ModelTotal.xlsx")


def model_list():
    """A list by assets: one row per household, then one value column per
    condition (the program copies column O for each further condition)."""
    columns = [
        ("Nr. crt.", "%NRCRT", {"width": 6, "align": "center"}),
        ("Localitatea", "#LOCALIT", {"width": 16, "shrink": True}),
        ("TIP", "#TIPRA", {"width": 5, "align": "center"}),
        ("Volum", "#VOLUM", {"width": 6, "align": "center"}),
        ("Pozitia", "#POZ", {"width": 7, "align": "center"}),
        ("ROL", "#ROL", {"width": 8, "align": "center"}),
        ("Denumire gospodarie", "#NUME", {"width": 30, "shrink": True}),
        ("CNP", "#CNP", {"width": 14, "align": "center"}),
        ("Strada", "#STRADA", {"width": 18, "shrink": True}),
        ("Nr.", "#NR", {"width": 6, "align": "center"}),
        ("Bloc", "#BLOC", {"width": 6, "align": "center"}),
        ("Scara", "#SCARA", {"width": 6, "align": "center"}),
        ("Etaj", "#ETAJ", {"width": 5, "align": "center"}),
        ("Ap.", "#APART", {"width": 5, "align": "center"}),
        ("[TITLU1]", "#VAL1", {"width": 16, "align": "right", "format": "0.####"}),
    ]
    wb, ws = new_sheet("Tabel", landscape=True)
    title(ws, "LISTA GOSPODARIILOR DUPA BUNURILE DETINUTE", len(columns),
          subtitle="Gospodariile care indeplinesc conditiile alese; ultimele coloane arata valorile lor")
    last = header_band(ws, 6, columns)
    ws.row_dimensions[last].height = 40
    data_row(ws, last + 1, columns, len(columns) + 1, 15)
    save(wb, "ModelList.xlsx")


def model_rep():
    """The position repertory: every position of the register."""
    columns = [
        ("Nr.crt.", "%NRCRT", {"width": 7, "align": "center"}),
        ("TIP", "#TIPRA", {"width": 5, "align": "center"}),
        ("Localitatea", "#LOCALIT", {"width": 20, "shrink": True}),
        ("Denumire gospodarie", "#NUME", {"width": 38, "shrink": True}),
        ("CNP/CUI", "#CNP", {"width": 15, "align": "center"}),
        ("Volum", "#VOLUM", {"width": 7, "align": "center"}),
        ("Pozitie", "#POZ", {"width": 7, "align": "center"}),
    ]
    wb, ws = new_sheet("Repertoar", landscape=False)
    title(ws, "REPERTOAR POZITII", len(columns))
    last = header_band(ws, 5, columns)
    data_row(ws, last + 1, columns, len(columns) + 1, 15)
    save(wb, "ModelRep.xlsx")


def alonja():
    """The continuation sheet of the register printout: the parcels of
    Cap. II b) that do not fit on the sheet, under the chapter's headings."""
    columns = [
        ("Denumirea parcelei / tarlalei / solei", "#TARLA", {"width": 22, "wrap": True}),
        ("Cod rand", "#RAND", {"width": 6, "align": "center"}),
        ("ha", "#BHI", {"width": 7, "align": "right", "format": "0"}),
        ("ari", "#BAI", {"width": 7, "align": "right", "format": "0.00"}),
        ("ha", "#BHE", {"width": 7, "align": "right", "format": "0"}),
        ("ari", "#BAE", {"width": 7, "align": "right", "format": "0.00"}),
        ("Nr. topo / Nr. tarla / parcela", "#NRTARLA", {"width": 14, "align": "center", "shrink": True}),
        ("C.F./Nr. cadastral", "#NRCAD", {"width": 13, "align": "center", "shrink": True}),
        ("Categ. de folosint\u0103", "#CATEG", {"width": 22, "wrap": True}),
        ("Nr. bloc fizic", "#BLOCF", {"width": 9, "align": "center"}),
        ("Adres\u0103 / mentiuni", "#MENTIUNI", {"width": 30, "wrap": True}),
    ]
    wb, ws = new_sheet("Alonja", landscape=True)
    ws.cell(row=1, column=3, value="Suprafata")
    ws.merge_cells(start_row=1, start_column=3, end_row=1, end_column=6)
    ws.cell(row=2, column=3, value="intravilan")
    ws.merge_cells(start_row=2, start_column=3, end_row=2, end_column=4)
    ws.cell(row=2, column=5, value="extravilan")
    ws.merge_cells(start_row=2, start_column=5, end_row=2, end_column=6)
    for index, (text, _, _) in enumerate(columns, start=1):
        if 3 <= index <= 6:
            ws.cell(row=3, column=index, value=text)
        else:
            ws.cell(row=1, column=index, value=text)
            ws.merge_cells(start_row=1, start_column=index, end_row=3, end_column=index)
    for row in range(1, 4):
        ws.row_dimensions[row].height = 18
        for index in range(1, len(columns) + 1):
            cell = ws.cell(row=row, column=index)
            cell.font = HEADER
            cell.fill = HEADER_FILL
            cell.border = BOX
            cell.alignment = Alignment(horizontal="center", vertical="center", wrap_text=True)
    ws.print_title_rows = "$1:$3"
    data_row(ws, 4, columns, len(columns) + 1, 26)
    save(wb, "Alonja.xlsx")


# --- Population lists, the PAID list of dwellings and the accounting reports ---


def person_list(name, sheet, heading, markers, columns, landscape, height=15):
    """A list of persons, families or streets: a title, the header values
    (label, marker) under it, the header band and the repeated row."""
    wb, ws = new_sheet(sheet, landscape=landscape)
    title(ws, heading, len(columns))
    row = 3
    for label, marker in markers:
        if label:
            labels(ws, [(row, 2, label, marker)])
        else:
            # a marker that makes its own line of text
            ws.cell(row=row, column=1, value=marker).font = SUBTITLE
            ws.merge_cells(start_row=row, start_column=1, end_row=row, end_column=len(columns))
            ws.cell(row=row, column=1).alignment = Alignment(horizontal="center")
        row += 1
    last = header_band(ws, row + 1, columns)
    data_row(ws, last + 1, columns, len(columns) + 1, height)
    save(wb, name)


def evi_pop():
    """The population record: the living persons of the households with
    domicile in the locality, by locality and name."""
    columns = [
        ("Nr. crt.", "%NRCRT", {"width": 6, "align": "center"}),
        ("Localitatea", "#Localit", {"width": 16, "shrink": True}),
        ("Nume si prenume", "#NUMEP", {"width": 30, "shrink": True}),
        ("CNP", "#CNP", {"width": 15, "align": "center"}),
        ("Data nasterii", "#DATAN", {"width": 11, "align": "center", "format": "dd.mm.yyyy"}),
        ("Volum", "#Volum", {"width": 6, "align": "center"}),
        ("Pozitia", "#POZ", {"width": 7, "align": "center"}),
        ("Strada", "#Strada1", {"width": 20, "shrink": True}),
        ("Nr.", "#Nr1", {"width": 6, "align": "center"}),
        ("Bloc", "#Bloc1", {"width": 6, "align": "center"}),
        ("Scara", "#Scara1", {"width": 6, "align": "center"}),
        ("Etaj", "#Etaj1", {"width": 5, "align": "center"}),
        ("Ap.", "#Apart1", {"width": 5, "align": "center"}),
    ]
    person_list("EviPop.xlsx", "EviPop", "EVIDENTA POPULATIEI",
                [("Localitatea", "#Localitatea"), ("Sex", "#Sex"), ("Data nasterii", "#DataNasterii")],
                columns, landscape=True)


def lista_pers():
    """Per household, how many of its living members were born in a period."""
    columns = [
        ("Nr. crt.", "%NRCRT", {"width": 6, "align": "center"}),
        ("Localitatea", "#LOCALIT", {"width": 18, "shrink": True}),
        ("Volum", "#VOLUM", {"width": 7, "align": "center"}),
        ("Pozitia", "#POZ", {"width": 7, "align": "center"}),
        ("ROL", "#ROL", {"width": 8, "align": "center"}),
        ("Cap de gospodarie", "#NUME1", {"width": 34, "shrink": True}),
        ("Numar persoane", "#NRP", {"width": 10, "align": "center"}),
    ]
    person_list("ListaPers.xlsx", "Lista_Nr", "LISTA NUMARULUI DE PERSOANE DUPA VARSTA", [(None, "#nascute")],
                columns, landscape=False)


def nr_mem():
    """Per locality, how many families have 1, 2, 3 ... members."""
    columns = [
        ("Nr. crt.", "%NRCRT", {"width": 7, "align": "center"}),
        ("Localitatea", "#LOCALIT", {"width": 30, "shrink": True}),
        ("Numar membri", "#NRM", {"width": 14, "align": "center"}),
        ("Numar familii", "#NRFAM", {"width": 14, "align": "center"}),
    ]
    person_list("NrMem.xlsx", "Centr.Nr.Membri", "CENTRALIZATOR FAMILII - NUMAR MEMBRI", [(None, "#anulx")],
                columns, landscape=False)


def nom_stradal():
    """The street nomenclature: every household and legal entity with its
    street and number."""
    columns = [
        ("Nr. crt.", "%NRCRT", {"width": 7, "align": "center"}),
        ("Localitatea", "#Localit", {"width": 18, "shrink": True}),
        ("Nume / Denumire", "#NUME", {"width": 34, "shrink": True}),
        ("Strada", "#STRADA", {"width": 24, "shrink": True}),
        ("Nr.", "#NR", {"width": 7, "align": "center"}),
        ("TIP", "#TIPRA", {"width": 5, "align": "center"}),
    ]
    person_list("NomStradal.xlsx", "NomStradal", "NOMENCLATOR STRADAL",
                [("Localitatea", "#Localitatea")], columns, landscape=False)


def nom_stradal2():
    """The street nomenclature by streets: the households of each street."""
    columns = [
        ("Nr. crt.", "%NRCRT", {"width": 7, "align": "center"}),
        ("Localitatea", "#Localit", {"width": 24, "shrink": True}),
        ("Strada", "#STRADA", {"width": 32, "shrink": True}),
        ("Numar gospodarii", "#NRLOC", {"width": 12, "align": "center"}),
    ]
    person_list("NomStradal2.xlsx", "NomStradal", "NOMENCLATOR STRADAL - DUPA STRAZI",
                [("Localitatea", "#Localitatea")], columns, landscape=False)


PAID_COLUMNS = [
    ("NR CRT", 7), ("TIP CLADIRE", 8), ("RISC SEISMIC", 18), ("TIP ADRESA", 13), ("JUDET", 14),
    ("LOCALITATE", 16), ("SUBLOCALITATE", 16), ("TIP STRADA", 10), ("STRADA", 20), ("NUMAR", 8),
    ("BLOC", 7), ("SCARA", 7), ("ETAJ", 6), ("APARTAMENT", 8), ("SUPRAFATA(MP)", 11), ("COD POSTAL", 9),
    ("TIP PERSOANA", 19), ("NUME/DENUMIRE PROPRIETAR", 26), ("PRENUME PROPRIETAR", 20),
    ("CNP/CUI PROPRIETAR", 15), ("COTA PROPRIETAR", 9), ("JUDET DOMICILIU", 14),
    ("LOCALITATE  DOMICILIU", 16), ("SUBLOCALITATE DOMICILIU", 16), ("TIP STRADA DOMICILIU", 10),
    ("STRADA DOMICILIU", 20), ("NUMAR DOMICILIU", 8), ("BLOC DOMICILIU", 7), ("SCARA DOMICILIU", 7),
    ("ETAJ DOMICILIU", 6), ("APARTAMENT DOMICILIU", 8), ("COD POSTAL DOMICILIU", 9),
]

PAID_LISTS = [
    ("TIP ADRESA", ["RURAL BLOC", "RURAL CASA", "URBAN BLOC", "URBAN CASA"]),
    ("TIP STRADA", ["STRADA", "BULEVARD", "CALEA", "SOSEA", "ALEE", "INTRARE", "PIATA", "SPLAI", "FUNDATURA",
                    "DRUM", "CARTIER", "ZONA"]),
    ("TIP PERSOANA", ["PERSOANA FIZICA", "PERSOANA JURIDICA"]),
    ("JUDET", ["Alba", "Arad", "Arges", "Bacau", "Bihor", "Bistrita-Nasaud", "Botosani", "Brasov", "Braila",
               "Buzau", "Caras-Severin", "Calarasi", "Cluj", "Constanta", "Covasna", "Dambovita", "Dolj",
               "Galati", "Giurgiu", "Gorj", "Harghita", "Hunedoara", "Ialomita", "Iasi", "Ilfov", "Maramures",
               "Mehedinti", "Mures", "Neamt", "Olt", "Prahova", "Satu-Mare", "Salaj", "Sibiu", "Suceava",
               "Teleorman", "Timis", "Tulcea", "Vaslui", "Valcea", "Vrancea", "Bucuresti"]),
    ("TIP CLADIRE", ["A", "B"]),
    ("RISC SEISMIC", ["FARA RISC SEISMIC", "BULINA ROSIE"]),
]


def paid():
    """The PAID list of dwellings: headings in row 1, the pattern row 2 that
    the program copies once per dwelling (only the owner's share is preset),
    and the value lists of the columns on sheet 'Liste'."""
    from openpyxl.worksheet.datavalidation import DataValidation
    wb, ws = new_sheet("Adrese", landscape=True)
    ws.page_setup.fitToWidth = 2
    for index, (text, width) in enumerate(PAID_COLUMNS, start=1):
        cell = ws.cell(row=1, column=index, value=text)
        cell.font = HEADER
        cell.fill = HEADER_FILL
        cell.border = BOX
        cell.alignment = Alignment(horizontal="center", vertical="center", wrap_text=True)
        ws.column_dimensions[cell.column_letter].width = width
        pattern = ws.cell(row=2, column=index)
        pattern.font = DATA
        pattern.border = BOX
        centred = index in (1, 2, 10, 11, 12, 13, 14, 16, 21) or index >= 27
        pattern.alignment = Alignment(horizontal="center" if centred else "left", vertical="center",
                                      shrink_to_fit=True)
    ws.row_dimensions[1].height = 40
    ws.cell(row=2, column=1).number_format = "0"
    ws.cell(row=2, column=15).number_format = "0.00"
    ws.cell(row=2, column=21, value=100).number_format = "0"
    ws.print_title_rows = "1:1"
    ws.freeze_panes = "A2"

    lists = wb.create_sheet("Liste")
    page_setup(lists, landscape=False)
    ranges = {}
    for index, (text, values) in enumerate(PAID_LISTS, start=1):
        head = lists.cell(row=1, column=index, value=text)
        head.font = HEADER
        head.fill = HEADER_FILL
        head.border = BOX
        for offset, value in enumerate(values, start=2):
            lists.cell(row=offset, column=index, value=value).font = DATA
        letter = head.column_letter
        lists.column_dimensions[letter].width = 22
        ranges[text] = "Liste!${0}$2:${0}${1}".format(letter, len(values) + 1)
    # the value lists offered in the columns of the dwellings
    for columns, listed in (("B", "TIP CLADIRE"), ("C", "RISC SEISMIC"), ("D", "TIP ADRESA"),
                            ("E V", "JUDET"), ("H Y", "TIP STRADA"), ("Q", "TIP PERSOANA")):
        check = DataValidation(type="list", formula1="=" + ranges[listed], allow_blank=True)
        check.showErrorMessage = False
        for letter in columns.split():
            check.add("{0}2:{0}10000".format(letter))
        ws.add_data_validation(check)
    wb.active = 0
    save(wb, "Paid.xlsx")


LAND_COLUMNS = [
    ("Teren arabil", "1"), ("Pasuni", "2"), ("Fanete", "3"), ("Vii", "5"), ("Livezi", "8"),
    ("Vegetatie forestiera", "11"), ("din care paduri", "12"), ("Drumuri si cai ferate", "13"),
    ("Curti cladiri", "14"), ("Teren cu ape", "16"), ("Neproductiiv", "15"),
]
HOUSES = [("Casa I", 1), ("Casa II", 4), ("Casa III", 7), ("Casa IV", 10)]
OTHER_BUILDINGS = [("Cladiri anexe", "S19"), ("Grajduri", "S13"), ("Magazii", "S15"), ("Garaje", "S18")]
TYPE_NOTE = ("* TIP poate fi: 1 - persoane fizice cu domiciliul in localitate; 2 - persoane fizice cu "
             "domiciliul in alte localitati; 3 - pers.juridice cu sediul in localitate; 4 - pers.juridice cu "
             "sediul in alte localitati;")


def land_columns():
    columns, bands = [], []
    for text, number in LAND_COLUMNS:
        columns.append(("intravilan", "#INTRA" + number, {"width": 9, "align": "right", "format": "0.0000"}))
        columns.append(("extravilan", "#EXTRA" + number, {"width": 9, "align": "right", "format": "0.0000"}))
        bands.append(text)
    return columns, bands


def building_columns():
    columns, bands = [], []
    for text, first in HOUSES:
        columns.append(("Suprafata (m.p.)", "#S%d" % first, {"width": 9, "align": "right", "format": "0.00"}))
        columns.append(("Anul", "#S%d" % (first + 1), {"width": 6, "align": "center", "format": "0"}))
        columns.append(("Cod", "#S%d" % (first + 2), {"width": 4, "align": "center", "format": "0"}))
        bands.append(text)
    for text, marker in OTHER_BUILDINGS:
        columns.append((text + " (m.p.)", "#" + marker, {"width": 9, "align": "right", "format": "0.00"}))
    return columns, bands


def accounting(name, heading, first, land, buildings, note_row, header_row):
    """One row per register position: who it is, then its land by category
    (ha, intravilan and extravilan) and/or its buildings."""
    columns = list(first)
    bands = []
    if land:
        extra, names = land_columns()
        start = len(columns) + 1
        bands += [(text, start + 2 * i, start + 2 * i + 1) for i, text in enumerate(names)]
        columns += extra
    if buildings:
        extra, names = building_columns()
        start = len(columns) + 1
        bands += [(text, start + 3 * i, start + 3 * i + 2) for i, text in enumerate(names)]
        columns += extra
    wb, ws = new_sheet("Contabilitate", landscape=True)
    # wide lists go over two or three pages across, the holder repeated on each
    ws.page_setup.fitToWidth = 3 if len(columns) > 32 else 2 if len(columns) > 16 else 1
    title(ws, heading, len(first) + 6)
    ws.cell(row=1, column=1).alignment = Alignment(horizontal="left", vertical="center")
    if note_row:
        ws.cell(row=note_row, column=1, value=TYPE_NOTE).font = Font(name=FONT, size=8, italic=True)
    last = header_band(ws, header_row, columns, bands=bands)
    ws.row_dimensions[last].height = 30
    data_row(ws, last + 1, columns, len(columns) + 1, 15)
    names = [marker for _, marker, _ in first].index("#NUMEP") + 1
    ws.print_title_cols = "$A:${0}".format(get_column_letter(names))
    save(wb, name)


def contab():
    first = [
        ("Localitatea", "#LOCALIT", {"width": 14, "shrink": True}),
        ("ROL", "#ROL", {"width": 7, "align": "center"}),
        ("Nume si prenume / Denumire", "#NUMEP", {"width": 28, "shrink": True}),
        ("CNP / CUI", "#CNP", {"width": 14, "align": "center"}),
    ]
    accounting("Contab.xlsx", "SITUATIA TERENURILOR SI CONSTRUCTIILOR AFLATE IN PROPRIETATE", first, True, True,
               None, 3)


ADDRESS_COLUMNS = [
    ("Volum", "#VOLUM", {"width": 6, "align": "center"}),
    ("Poz.", "#POZ", {"width": 6, "align": "center"}),
    ("TIP *", "#TIPRA", {"width": 5, "align": "center"}),
    ("ROL", "#ROL", {"width": 7, "align": "center"}),
    ("Nume si prenume / Denumire", "#NUMEP", {"width": 26, "shrink": True}),
    ("CNP / CUI", "#CNP", {"width": 14, "align": "center"}),
    ("Localitatea", "#LOCALIT", {"width": 13, "shrink": True}),
    ("Adresa", "#ADRESA", {"width": 26, "shrink": True}),
    ("Domiciliul", "#DOMICILIUL", {"width": 26, "shrink": True}),
]


def cct():
    accounting("CCT.xlsx", "TERENURI AFLATE IN PROPRIETATE PE RAZA LOCALITATII", ADDRESS_COLUMNS, True, False,
               3, 6)


def ccc():
    accounting("CCC.xlsx", "CONSTRUCTII PE RAZA LOCALITATII", ADDRESS_COLUMNS, False, True, 3, 5)
# The empty model workbook of the import: 23 sheets in a fixed order, one
# per table of the register, each with its header rows and an empty body.
# The import reads sheets by their place, columns by their letter and
# names a column in its messages by its header text (row 1; row 2 on
# IDENTIFICARE): keep both as they are.
MODEL_KEYS = ["LOCALITATEA", "TIP", "VOLUMUL", "POZITIA"]
MODEL_KEY_WIDTHS = [18, 5, 9, 9]
IDENTIFICATION_GROUPS = [
    ("Gospodaria - adresa in localitate", ["Strada", "Nr.", "Bloc", "Scara", "Etaj", "Apart.", "Cod exploatatie",
                                           "NUI (dupa RO)", "CNP / CUI"]),
    ("Domiciliul in alta localitate", ["Judet", "Localitate", "SIRUTA", "Strada", "Nr.", "Bloc", "Scara", "Etaj",
                                       "Apart."]),
    ("Persoana juridica - sediul", ["Denumire", "Judet", "Localitate", "SIRUTA", "Strada", "Nr.", "Bloc", "Scara",
                                    "Etaj", "Apart."]),
    ("Reprezentantul legal", ["Nume", "Localitate", "SIRUTA", "Strada", "Nr.", "Bloc", "Scara", "Etaj", "Apart.",
                              "NUI", "CUI / CNP"]),
    ("Subunitatea", ["Denumire", "Judet", "Localitate", "Strada", "Nr.", "Bloc", "Scara", "Etaj", "Apart.",
                     "Cod exploatatie"]),
]
BUILDING_ROWS = ["a) Suprafata construita (m.p.)", "a) Cod material constructii", "a) Anul darii in folosinta",
                 "b) Suprafata construita (m.p.)", "b) Cod material constructii", "b) Anul darii in folosinta",
                 "c) Suprafata construita (m.p.)", "c) Cod material constructii", "c) Anul darii in folosinta",
                 "d) Suprafata construita (m.p.)", "d) Cod material constructii", "d) Anul darii in folosinta",
                 "Grajduri (m.p.)", "Patule (m.p.)", "Magazii, hambare pt cereale (m.p.)", "Sura, fanar (m.p.)",
                 "Remize, soproane (m.p.)", "Garaje (m.p.)", "Alte cladiri si constructii-anexe (m.p.)"]


def model_header(ws, names, widths, band_row=None):
    """Row 1 names every column; a second row, when given as {column: text},
    carries the groups the columns belong to."""
    rows = 2 if band_row is not None else 1
    for index, text in enumerate(names, start=1):
        ws.cell(row=1, column=index, value=text)
        ws.column_dimensions[ws.cell(row=1, column=index).column_letter].width = widths[index - 1]
    for column, text in (band_row or {}).items():
        ws.cell(row=2, column=column, value=text)
    for row in range(1, rows + 1):
        ws.row_dimensions[row].height = 40
        for index in range(1, len(names) + 1):
            cell = ws.cell(row=row, column=index)
            cell.font = HEADER
            cell.fill = HEADER_FILL
            cell.border = BOX
            cell.alignment = Alignment(horizontal="center", vertical="center", wrap_text=True)
    ws.freeze_panes = ws.cell(row=rows + 1, column=1)


def model_grid_sheet(ws, sheet):
    """A chapter of one record per household and year: a column per row code
    and field, named "<code> <field>", the row's label under it."""
    names = MODEL_KEYS + ["ANUL"]
    widths = MODEL_KEY_WIDTHS + [7]
    bands = {}
    for row in sheet["rows"]:
        for index, field in enumerate(sheet["fields"]):
            heading = field["heading"].replace("|", " ")
            unit = " (%s)" % field["unit"] if field["unit"] else ""
            names.append("%02d %s%s" % (row["code"], heading, unit))
            widths.append(12)
            if index == 0:
                bands[len(names)] = row["label"]
    model_header(ws, names, widths, bands)


def model_2010(catalogue):
    wb, ws = new_sheet("VOLUME", landscape=True)
    model_header(ws, ["UAT/Comuna", "Cod fiscal", "Localitate componenta", "TIP", "SIRUTA", "Volumul",
                      "Nr.Pozitii"], [20, 12, 22, 5, 10, 9, 10])

    ws = wb.create_sheet("IDENTIFICARE")
    names = ["LOCALITATEA", "TIP", "VOLUMUL", "POZITIA", "ROL unic"]
    widths = MODEL_KEY_WIDTHS + [10]
    bands = {}
    for group, labels_ in IDENTIFICATION_GROUPS:
        bands[len(names) + 1] = group
        names += labels_
        widths += [12] * len(labels_)
    # The names go in row 2 here, the groups above them.
    model_header(ws, names, widths, bands)
    for index, text in enumerate(names, start=1):
        ws.cell(row=2, column=index).value = text
        ws.cell(row=1, column=index).value = None
    for column, text in bands.items():
        ws.cell(row=1, column=column, value=text)

    ws = wb.create_sheet("CAP1")
    model_header(ws, MODEL_KEYS + ["Cod rand", "Nume", "Initaiala", "Prenume", "CNP", "Cod sex", "Cod", "Denumire",
                                   "Data nasterii", "MENTIUNI", "DECEDAT"],
                 MODEL_KEY_WIDTHS + [7, 18, 8, 22, 15, 7, 5, 18, 12, 30, 9])

    chapters = {sheet["name"].replace("Cap.", "CAP").replace(")", "").upper(): sheet
                for sheet in catalogue["totals"]["chapters"]}
    land = chapters["CAP2A"]
    ws = wb.create_sheet("CAP2A")
    names = MODEL_KEYS + ["ANUL"]
    bands = {}
    for row in land["rows"]:
        bands[len(names) + 1] = row["label"]
        names += ["%02d TOTAL" % row["code"], "%02d Localitate" % row["code"], "%02d Alte loc." % row["code"]]
    model_header(ws, names, MODEL_KEY_WIDTHS + [7] + [11] * (len(names) - 5), bands)

    ws = wb.create_sheet("CAP2B")
    model_header(ws, MODEL_KEYS + ["ANUL", "Cod rand", "Denumirea parcelei / tarlalei", "Nr. tarla", "Nr. parcela",
                                   "Categoria de folosinta (cod)", "Nr. cadastral", "Bloc fizic", "Intravilan (ha)",
                                   "Extravilan (ha)", "Denumire act", "Nr. act", "Din data", "Vecin Nord",
                                   "Vecin Sud", "Vecin Est", "Vecin Vest", "Titulari", "MENTIUNI"],
                 MODEL_KEY_WIDTHS + [7, 7, 20, 9, 9, 12, 12, 9, 11, 11, 16, 9, 11, 14, 14, 14, 14, 24, 24])

    ws = wb.create_sheet("CAP2C")
    model_header(ws, MODEL_KEYS + ["Cod rand", "Proprietar", "Unitatea de productie (u.p.)",
                                   "Unitatea amenajistica (u.a.)", "Suprafata totala (ha)"] +
                 ["Suprafata in grupa II, > 20 ani, %d (ha)" % year for year in range(2010, 2015)],
                 MODEL_KEY_WIDTHS + [7, 24, 14, 14, 12] + [12] * 5)

    for name in ["CAP3", "CAP4A", "CAP4B", "CAP4C", "CAP5A", "CAP5B", "CAP5C", "CAP5D", "CAP6", "CAP7", "CAP8",
                 "CAP9", "CAP10A", "CAP10B"]:
        ws = wb.create_sheet(name)
        model_grid_sheet(ws, chapters[name])

    ws = wb.create_sheet("CAP11")
    model_header(ws, MODEL_KEYS + ["ANUL"] + ["%02d %s" % (code, text) for code, text in
                                              enumerate(BUILDING_ROWS, start=1)],
                 MODEL_KEY_WIDTHS + [7] + [13] * len(BUILDING_ROWS))

    for name in ["CAP12", "CAP13"]:
        ws = wb.create_sheet(name)
        model_header(ws, MODEL_KEYS + ["Cod rand", "Mentiune"], MODEL_KEY_WIDTHS + [7, 80])
    wb.active = 0
    save(wb, "Model2010.xlsx")
def model_verif():
    """The register check: one row per fault found, by position."""
    columns = [
        ("Nr.crt.", "%NRCRT", {"width": 6, "align": "center"}),
        ("Localitatea", "#LOCALIT", {"width": 16, "shrink": True}),
        ("TIP", "#TIPRA", {"width": 5, "align": "center"}),
        ("Volum", "#VOLUM", {"width": 6, "align": "center"}),
        ("Pozitia", "#POZ", {"width": 7, "align": "center"}),
        ("Capitol", "#CAP", {"width": 7, "align": "center"}),
        ("Rand", "#RAND", {"width": 6, "align": "center"}),
        ("Regula", "#REGULA", {"width": 18, "shrink": True}),
        ("Valori", "#VALORI", {"width": 40, "wrap": True}),
        ("Neconcordanta", "#MESAJ", {"width": 44, "wrap": True}),
    ]
    wb, ws = new_sheet("Verificare", landscape=True)
    title(ws, "VERIFICAREA REGISTRULUI AGRICOL", len(columns),
          subtitle="Neconcordantele gasite de regulile registrului")
    labels(ws, [(3, 2, "Anul:", "[ANUL]"), (3, 5, "Selectia:", "[SELECTIA]"),
                (4, 2, "Neconcordante:", "[NRPROBLEME]")])
    last = header_band(ws, 6, columns)
    data_row(ws, last + 1, columns, len(columns) + 1, 26)
    save(wb, "ModelVerif.xlsx")
# The parcel and property-title lists.

def totals_row(ws, row, label_column, sums, first_row, template_row, extra=None):
    """The TOTAL row under a list: the label, then the sums of columns from
    the header down to the template row, so they cover the inserted rows."""
    ws.cell(row=row, column=label_column, value="TOTAL").font = VALUE
    for column in sums:
        letter = ws.cell(row=row, column=column).column_letter
        cell = ws.cell(row=row, column=column,
                       value="=SUM({0}{1}:{0}{2})".format(letter, first_row, template_row))
        cell.font = VALUE
        cell.border = BOX
        cell.number_format = "0.0000"
        cell.alignment = Alignment(horizontal="right")
    if extra:
        at_row, at_column, formula = extra
        cell = ws.cell(row=at_row, column=at_column, value=formula)
        cell.font = VALUE
        cell.border = BOX
        cell.number_format = "0.0000"
        cell.alignment = Alignment(horizontal="right")


def model_parc():
    """The parcels the search window shows, in its order."""
    columns = [
        ("Nr. crt.", "%NRCRT", {"width": 6, "align": "center"}),
        ("Localitatea", "#LOCALIT", {"width": 14, "shrink": True}),
        ("TIP", "#TIPRA", {"width": 4, "align": "center"}),
        ("Volum", "#VOLUM", {"width": 6, "align": "center"}),
        ("Pozitia", "#POZ", {"width": 6, "align": "center"}),
        ("ROL", "#ROL", {"width": 7, "align": "center"}),
        ("Cap de gospodarie", "#NUME1", {"width": 24, "shrink": True}),
        ("Denumire", "#TARLA", {"width": 12, "shrink": True}),
        ("Numar", "#NRTARLA", {"width": 7, "align": "center"}),
        ("Parcela", "#NRPARC", {"width": 7, "align": "center"}),
        ("Categoria", "#CATEGS", {"width": 16, "shrink": True}),
        ("Intravilan", "#SUPINC", {"width": 10, "align": "right", "format": "0.0000"}),
        ("Extravilan", "#SUPEXC", {"width": 10, "align": "right", "format": "0.0000"}),
        ("Dat in arenda lui", "#ARENDAT", {"width": 18, "shrink": True}),
        ("Denumire / Data", "#ACTDATA", {"width": 20, "shrink": True}),
        ("Numarul", "#ACTNR", {"width": 8, "align": "center"}),
        ("Nr. cadastral", "#NRCAD", {"width": 10, "align": "center", "shrink": True}),
        ("Bloc Fizic", "#BLOCF", {"width": 7, "align": "center"}),
        ("Nord", "#VECN", {"width": 12, "shrink": True}),
        ("Sud", "#VECS", {"width": 12, "shrink": True}),
        ("Est", "#VECE", {"width": 12, "shrink": True}),
        ("Vest", "#VECV", {"width": 12, "shrink": True}),
    ]
    wb, ws = new_sheet("Selectie", landscape=True)
    ws.cell(row=3, column=7, value="LISTA PARCELE").font = TITLE
    ws.row_dimensions[3].height = 24
    last = header_band(ws, 5, columns, bands=[
        ("Tarlaua", 8, 9),
        ("Suprafata - ha -", 12, 13),
        ("Act de proprietate", 15, 16),
        ("Vecinatati", 19, 22),
    ])
    data_row(ws, last + 1, columns, len(columns) + 1, 15)
    totals_row(ws, last + 2, 11, (12, 13), 6, last + 1, (last + 2, 14, "=L{0}+M{0}".format(last + 2)))
    save(wb, "ModelParc.xlsx")


def bord_tit():
    """One row per household and proving act, the act's areas summed."""
    columns = [
        ("Nr. crt.", "%NRCRT", {"width": 6, "align": "center"}),
        ("Localitatea", "#LOCALIT", {"width": 16, "shrink": True}),
        ("TIP", "#TIPRA", {"width": 4, "align": "center"}),
        ("Vol.", "#VOLUM", {"width": 5, "align": "center"}),
        ("Poz.", "#POZ", {"width": 5, "align": "center"}),
        ("Denumire gospodarie", "#NUME", {"width": 30, "shrink": True}),
        ("Denumire", "#ACT", {"width": 22, "shrink": True}),
        ("Numar", "#NRACT", {"width": 9, "align": "center"}),
        ("Din data", "#DATAELIB", {"width": 11, "align": "center", "format": "dd.mm.yyyy"}),
        ("Intravilan", "#SUPIN", {"width": 11, "align": "right", "format": "0.00"}),
        ("Extravilan", "#SUPEX", {"width": 11, "align": "right", "format": "0.00"}),
    ]
    wb, ws = new_sheet("Borderou", landscape=True)
    ws.cell(row=2, column=6, value="Borderou acte de proprietate").font = TITLE
    ws.row_dimensions[2].height = 24
    last = header_band(ws, 4, columns, bands=[("Act de proprietate", 7, 9), ("- ha -", 10, 11)])
    data_row(ws, last + 1, columns, len(columns) + 1, 15)
    totals_row(ws, last + 2, 8, (10, 11), 5, last + 1, (last + 3, 11, "=J{0}+K{0}".format(last + 2)))
    for column in (10, 11):
        ws.cell(row=last + 2, column=column).number_format = "0.00"
    ws.cell(row=last + 3, column=11).number_format = "0.00"
    save(wb, "BordTit.xlsx")


def read_catalogue(cli):
    text = subprocess.run([cli, "catalogue"], check=True, capture_output=True).stdout
    return json.loads(text.decode("utf-8"))


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description="Writes the report templates of resources/templates/.")
    parser.add_argument("--cli", default=os.path.join(ROOT, "build", "src", "app", "zavok2010-cli"),
                        help="the built zavok2010-cli, which gives the chapter catalogue")
    options = parser.parse_args()
    os.makedirs(OUT, exist_ok=True)
    model_opis()
    rap_c1()
    rap_c2b()
    model_total(read_catalogue(options.cli))
    model_list()
    model_rep()
    alonja()
    # population lists, PAID, accounting
    evi_pop()
    lista_pers()
    nr_mem()
    nom_stradal()
    nom_stradal2()
    paid()
    contab()
    cct()
    ccc()
    model_2010(read_catalogue(options.cli))
    model_verif()
    # the parcel and property-title lists
    model_parc()
    bord_tit()
