#!/usr/bin/env python3
"""Writes the build time into a Windows program as a DOS date and time.

The About box reads its "Build:" text from the time stamp of the resource
directory at the start of the program's last ".rsrc" section; the resource
compiler and linker leave it 0. This walks the headers the way the program's
own reader does (console/ResourceStamp.cpp): the section table found through
the file header's SizeOfOptionalHeader, the last section named ".rsrc", the
stamp 4 bytes into it, every position checked against the file's size.

  stamp-build.py PROGRAM.exe [--at YYYY-MM-DDTHH:MM:SS]

Without --at the local time now is written. A header checksum the linker
wrote is brought up to date. Damaged headers or a missing ".rsrc" section
leave the file untouched and end with an error.
"""
import argparse
import datetime
import struct
import sys

FILE_HEADER_SIZE = 20
SECTION_HEADER_SIZE = 40
STAMP_IN_DIRECTORY = 4
RESOURCE_SECTION = b".rsrc\0\0\0"
CHECKSUM_IN_NT_HEADERS = 4 + FILE_HEADER_SIZE + 64  # same place in 32-bit and 64-bit images


def find_stamp_offset(image):
    """The file offset of the resource directory's time stamp, or None."""
    def fits(offset, length):
        return 0 <= offset and offset + length <= len(image)

    if not fits(0, 0x40) or image[0:2] != b"MZ":
        return None
    nt_headers = struct.unpack_from("<I", image, 0x3C)[0]
    if not fits(nt_headers, 4 + FILE_HEADER_SIZE) or image[nt_headers:nt_headers + 4] != b"PE\0\0":
        return None
    file_header = nt_headers + 4
    section_count = struct.unpack_from("<H", image, file_header + 2)[0]
    optional_size = struct.unpack_from("<H", image, file_header + 16)[0]
    table = file_header + FILE_HEADER_SIZE + optional_size
    if not fits(table, section_count * SECTION_HEADER_SIZE):
        return None
    resources = None
    for i in range(section_count):
        header = table + i * SECTION_HEADER_SIZE
        if image[header:header + 8] == RESOURCE_SECTION:
            resources = header
    if resources is None:
        return None
    raw_size, raw_pointer = struct.unpack_from("<II", image, resources + 16)
    stamp = raw_pointer + STAMP_IN_DIRECTORY
    if raw_size < STAMP_IN_DIRECTORY + 4 or not fits(stamp, 4):
        return None
    return stamp


def checksum_offset(image):
    """Where the optional header's CheckSum lies, or None when it is not there."""
    nt_headers = struct.unpack_from("<I", image, 0x3C)[0]
    offset = nt_headers + CHECKSUM_IN_NT_HEADERS
    return offset if offset + 4 <= len(image) else None


def pe_checksum(image, field):
    """The image checksum: 16-bit one's complement sum of the file with the
    CheckSum field taken as 0, plus the file's length."""
    data = bytearray(image)
    data[field:field + 4] = bytes(4)
    if len(data) % 2:
        data.append(0)
    total = sum(memoryview(data).cast("H"))
    while total >> 16:
        total = (total & 0xFFFF) + (total >> 16)
    return total + len(image)


def dos_date_time(when):
    if not 1980 <= when.year <= 2107:
        raise ValueError(f"{when.year} cannot be written as a DOS date")
    date = ((when.year - 1980) << 9) | (when.month << 5) | when.day
    time = (when.hour << 11) | (when.minute << 5) | (when.second // 2)
    return (date << 16) | time


def main():
    parser = argparse.ArgumentParser(description="Write the build time into a program's resource directory.")
    parser.add_argument("program")
    parser.add_argument("--at", help="the time to write, YYYY-MM-DDTHH:MM:SS (default: now, local time)")
    args = parser.parse_args()
    try:
        when = datetime.datetime.fromisoformat(args.at) if args.at else datetime.datetime.now()
        stamp = dos_date_time(when)
    except ValueError as error:
        sys.exit(f"stamp-build: {error}")
    try:
        program = open(args.program, "r+b")
    except OSError as error:
        sys.exit(f"stamp-build: {error}")
    with program:
        image = bytearray(program.read())
        offset = find_stamp_offset(image)
        if offset is None:
            sys.exit(f"stamp-build: {args.program}: no resource section or damaged headers; nothing written")
        struct.pack_into("<I", image, offset, stamp)
        writes = [(offset, stamp)]
        # Only a checksum the linker chose to write is kept valid; 0 means none.
        field = checksum_offset(image)
        if field is not None and struct.unpack_from("<I", image, field)[0] != 0:
            writes.append((field, pe_checksum(image, field)))
        for at, value in writes:
            program.seek(at)
            program.write(struct.pack("<I", value))
    return 0


if __name__ == "__main__":
    sys.exit(main())
