"""Reads an export back the way other programs do and prints what it found, one
record per line, each field as the hex of its UTF-8 bytes, separated by blanks.

csv FILE   the rows of the csv module (header included)
html FILE  the page parsed as XML (a strict parser: any broken markup fails), then
           per file of every disc: disc label, folder, name, size, categories
"""
import csv
import json
import sys
import xml.etree.ElementTree as ET


def emit(fields):
    print(" ".join(f.encode("utf-8").hex() or "-" for f in fields))


def read_csv(path):
    with open(path, newline="", encoding="utf-8", errors="strict") as f:
        for row in csv.reader(f, strict=True):
            emit(row)


def read_html(path):
    with open(path, "rb") as f:
        root = ET.fromstring(f.read())
    ns = {"h": "http://www.w3.org/1999/xhtml"}
    sections = [e for e in root.iter() if e.tag.endswith("section") and e.get("class") == "disc"]
    for section in sections:
        label = "".join(next(e for e in section.iter() if e.get("class") == "label").itertext())
        block = next(e for e in section.iter() if e.tag.endswith("script") and e.get("class") == "files")
        data = json.loads(block.text)
        for folder, name, size, categories in data["files"]:
            emit([label, data["folders"][folder], name, size, categories])


if __name__ == "__main__":
    {"csv": read_csv, "html": read_html}[sys.argv[1]](sys.argv[2])
