#!/usr/bin/env python3
"""Writes the seed files of the settings fuzz target into corpus/settings."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def write(name, data):
    path = os.path.join(HERE, "corpus", "settings", name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


# The written form: a byte-order mark, then one UTF-16LE line.
text = ('<?xml version="1.0" encoding="UTF-16"?><main>'
        '<Sound Music="0.5" Sound="1" />'
        '<device performance="" />'
        '<graphics color="0xff102030" fullscreen="1" height="600" vector="1 2.5 -3" width="800" />'
        '<payments group="B" note="&lt;a &amp; &quot;b&quot; &apos;c&apos; &gt; \u00e9\u4e2d&#10;&#9;" />'
        '</main>')
utf16 = b"\xff\xfe" + text.encode("utf-16-le")
write("written.xml", utf16)
write("truncated.xml", utf16[: len(utf16) // 2 + 1])

# The read form accepts any document: UTF-8, sections with children and text, repeated sections,
# an element without attributes, a template copy, non-ASCII names.
write("plain.xml", (
    '<?xml version="1.0" encoding="utf-8"?>\n'
    '<settings>\n'
    '  <graphics width="1024"><mode height="1"/>text</graphics>\n'
    '  <graphics height="768" width="1280"/>\n'
    '  <empty/>\n'
    '  <Sound Music="0,5" Sound="x"/>\n'
    '  <more copy="graphics" fullscreen="true"/>\n'
    '  <gr\u00f6\u00dfe wert="\u00fcber &#13;"/>\n'
    '</settings>\n').encode("utf-8"))
