"""Reads the resources of a PE file (an .exe): the icon group, the version record and the
manifest, as the system's resource functions would find them."""
import struct

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24


class PeFile:
    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        pe = struct.unpack_from("<I", self.data, 0x3C)[0]
        if self.data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("not a PE file")
        sections, optional_size = struct.unpack_from("<H12xH", self.data, pe + 6)
        optional = pe + 24
        self.magic = struct.unpack_from("<H", self.data, optional)[0]
        self.subsystem = struct.unpack_from("<H", self.data, optional + 68)[0]
        directories = optional + (112 if self.magic == 0x20B else 96)
        self.resource_rva = struct.unpack_from("<I", self.data, directories + 2 * 8)[0]
        self.sections = []
        table = optional + optional_size
        for i in range(sections):
            size, rva, raw_size, raw = struct.unpack_from("<IIII", self.data, table + 40 * i + 8)
            self.sections.append((rva, max(size, raw_size), raw))

    def offset(self, rva):
        for start, size, raw in self.sections:
            if start <= rva < start + size:
                return raw + rva - start
        raise ValueError(f"address {rva:#x} is in no section")

    def resources(self):
        """{(type, name): {language: bytes}} with numeric ids as ints, names as str."""
        base = self.offset(self.resource_rva)

        def entries(at):
            named, numbered = struct.unpack_from("<12xHH", self.data, base + at)
            for i in range(named + numbered):
                key, target = struct.unpack_from("<II", self.data, base + at + 16 + 8 * i)
                if key & 0x80000000:
                    length = struct.unpack_from("<H", self.data, base + (key & 0x7FFFFFFF))[0]
                    start = base + (key & 0x7FFFFFFF) + 2
                    key = self.data[start:start + 2 * length].decode("utf-16-le")
                yield key, target

        found = {}
        for kind, types in entries(0):
            for name, names in entries(types & 0x7FFFFFFF):
                for language, leaf in entries(names & 0x7FFFFFFF):
                    rva, size = struct.unpack_from("<II", self.data, base + leaf)
                    start = self.offset(rva)
                    found.setdefault((kind, name), {})[language] = self.data[start:start + size]
        return found


def icon_group(data):
    """The images of an icon group: (width, height, bits per pixel, icon id); 0 means 256."""
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    images = []
    for i in range(count):
        width, height, _, _, _, bits, _, icon_id = struct.unpack_from("<BBBBHHIH", data, 6 + 14 * i)
        images.append((width or 256, height or 256, bits, icon_id))
    return images


def _align(n):
    return (n + 3) & ~3


def _version_node(data, at):
    """One node of a version record: (key, value bytes, is text, children, end)."""
    length, value_length, is_text = struct.unpack_from("<HHH", data, at)
    end = at + length
    key_end = at + 6
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[at + 6:key_end].decode("utf-16-le")
    value_at = _align(key_end + 2)
    value_size = value_length * 2 if is_text else value_length
    value = data[value_at:value_at + value_size]
    children = []
    child = _align(value_at + value_size)
    while child < end:
        node = _version_node(data, child)
        children.append(node)
        child = _align(node[4])
    return key, value, is_text, children, end


def version_record(data):
    """{"fixed": (file version, product version, file OS, file type) as numbers,
    "strings": {block: {name: text}}, "translations": [(language, code page)]}."""
    key, value, _, children, _ = _version_node(data, 0)
    if key != "VS_VERSION_INFO":
        raise ValueError("not a version record")
    signature, _, file_ms, file_ls, product_ms, product_ls, _, _, file_os, file_type = \
        struct.unpack_from("<10I", value, 0)
    if signature != 0xFEEF04BD:
        raise ValueError("no fixed version information")
    record = {
        "fixed": ((file_ms >> 16, file_ms & 0xFFFF, file_ls >> 16, file_ls & 0xFFFF),
                  (product_ms >> 16, product_ms & 0xFFFF, product_ls >> 16, product_ls & 0xFFFF),
                  file_os, file_type),
        "strings": {},
        "translations": [],
    }
    for key, _, _, blocks, _ in children:
        if key == "StringFileInfo":
            for block, _, _, strings, _ in blocks:
                record["strings"][block] = {
                    name: text.decode("utf-16-le").rstrip("\0")
                    for name, text, _, _, _ in strings}
        elif key == "VarFileInfo":
            for name, value, _, _, _ in blocks:
                if name == "Translation":
                    record["translations"] += [struct.unpack_from("<HH", value, i)
                                               for i in range(0, len(value), 4)]
    return record
