#!/usr/bin/python3
"""Writes the .xlsx report templates of resources/templates/.

Run with Debian's python3 (package python3-openpyxl) from anywhere:

    /usr/bin/python3 tools/make_templates.py

The output is reproducible (fixed dates inside and in the zip), so running
it again changes no file unless this script changed. Each template is a
printed list: a title, the position it belongs to, a header band repeated on
every page and one row marked "#DBF" that the program repeats per record.
"""
import datetime
import io
import os
import zipfile

from openpyxl import Workbook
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
    return wb, ws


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


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    model_opis()
    rap_c1()
    rap_c2b()
    alonja()
