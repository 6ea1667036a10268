#!/usr/bin/python3
"""Writes the manual page of the command-line tool from its own help texts.

The tool's --help lists the commands; each command's --help gives its usage, description,
options and arguments. They take the place of the lines '.\\" commands from --help' and
'.\\" options from --help' of the page template, so the page never falls behind the program.

Usage: make_cli_manpage.py PROGRAM TEMPLATE OUTPUT
"""
import re
import subprocess
import sys


def run(program, *args):
    result = subprocess.run([program, *args], capture_output=True, text=True, check=True)
    return result.stdout


def roff_text(text):
    text = text.replace("\\", "\\e")
    if text.startswith((".", "'")):
        text = "\\&" + text
    return text


def roff_option(spec):
    """'--vocabulary <FILE>' or '-h, --help' in bold, with the value in italics."""
    words = []
    for part in re.split(r"(, | )", spec):
        if part in (", ", " ") or not part:
            words.append(part)
        elif part.startswith("<") and part.endswith(">"):
            words.append("\\fI" + part[1:-1] + "\\fR")
        elif part.startswith("-"):
            words.append("\\fB" + part.replace("-", "\\-") + "\\fR")
        else:
            words.append("\\fI" + roff_text(part) + "\\fR")
    return "".join(words)


def entries(lines):
    """The entries of an indented two-column list: (first column, joined description)."""
    found = []
    for line in lines:
        if not line.strip():
            continue
        if not line.startswith("  "):
            break  # prose after the list
        match = re.match(r"^  (\S.*?)(?:\s{2,}(\S.*))?$", line)
        if match and not line.startswith("   "):
            found.append([match.group(1).strip(), match.group(2) or ""])
        elif found:
            found[-1][1] = (found[-1][1] + " " + line.strip()).strip()
    return found


def sections(text):
    """The help text split at its 'Name:' lines; the part before the first is 'head'."""
    parts = {"head": []}
    current = "head"
    for line in text.splitlines():
        match = re.match(r"^([A-Z][A-Za-z ]*):$", line)
        if match:
            current = match.group(1)
            parts[current] = []
        else:
            parts[current].append(line)
    return parts


def command_names(usage):
    names = []
    for line in sections(usage).get("Commands", []):
        match = re.match(r"^  ([a-z][a-z-]*)(\s|$)", line)
        if match:
            names.append(match.group(1))
    if not names:
        sys.exit("make_cli_manpage: no commands found in --help")
    return names


def command_section(program, name):
    parts = sections(run(program, name, "--help"))
    head = [line for line in parts["head"] if line.strip()]
    usage = head[0].removeprefix("Usage: ").strip()
    out = [".SS " + '"' + roff_text(usage).replace("-", "\\-") + '"']
    for paragraph in head[1:]:
        out += [".PP", roff_text(paragraph.strip())]
    for title in ("Options", "Arguments"):
        for spec, description in entries(parts.get(title, [])):
            out += [".TP", roff_option(spec), roff_text(description)]
    return out


def main():
    program, template, output = sys.argv[1:4]
    usage = run(program, "--help")
    commands = [".SH COMMANDS"]
    for name in command_names(usage):
        commands += command_section(program, name)
    options = []
    for spec, description in entries(sections(usage).get("Options", [])):
        options += [".TP", roff_option(spec), roff_text(description[:1].upper() + description[1:]) + "."]
    with open(template, encoding="utf-8") as f:
        page = f.read()
    for marker, lines in (("commands", commands), ("options", options)):
        line = '.\\" ' + marker + " from --help\n"
        if line not in page:
            sys.exit(f"make_cli_manpage: the template has no line {line.strip()}")
        page = page.replace(line, "\n".join(lines) + "\n")
    with open(output, "w", encoding="utf-8") as f:
        f.write(page)


if __name__ == "__main__":
    main()
