#!/usr/bin/python3
"""Writes the DICOM reader's table of value representations from the registry of PS3.6 and PS3.7, as pydicom lists it."""
from pathlib import Path

from pydicom.datadict import DicomDictionary, RepeatersDictionary

TARGET = Path(__file__).resolve().parents[1] / "src/specialformats/dicom/dicom_dictionary.inc"
PER_LINE = 10

entries = {f"{tag:08X}": entry[0] for tag, entry in DicomDictionary.items()}
entries |= {tag.replace("xx", "00").upper(): entry[0] for tag, entry in RepeatersDictionary.items() if tag[2:4] == "xx"}
entries |= dict.fromkeys(["FFFEE000", "FFFEE00D", "FFFEE0DD"], "!!")
records = [tag + vr for tag, vr in sorted(entries.items()) if len(vr) == 2]  # not those whose VR depends on context
lines = [" ".join(records[first:first + PER_LINE]) for first in range(0, len(records), PER_LINE)]
TARGET.write_text('// Written by scripts/make_dicom_dictionary.py.\nR"(' + "\n".join(lines) + '\n)"\n')
