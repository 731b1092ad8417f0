"""Renders the help and about texts from their sources beside this file into data/, as
Windows-1252 text with CRLF line ends, wrapped to fit the dialog's text box.

"{VERSION}" stands for the version's first two numbers, taken from project() in CMakeLists.txt.
Source markup, one block per paragraph: "=Title" and "#Heading" underline a title; "- " and
"1. " start list items; "@term" starts a term with an indented description; lines that all
start with "|" stand as they are. Run: python3 tools/texts/render.py
"""
import os
import re
import textwrap

# Columns of 13-pixel Courier New that fit the box beside its scroll bar.
W = 48


def render(src):
    blocks = [b for b in re.split(r'\n\s*\n', src.strip('\n'))]
    out = []
    for b in blocks:
        lines = b.split('\n')
        first = lines[0]
        if all(l.startswith('|') for l in lines):
            out.append('\n'.join(l[1:] for l in lines))
        elif first.startswith('=') or first.startswith('#'):
            ch = '=' if first.startswith('=') else '-'
            t = first[1:].strip()
            out.append(t + '\n' + ch * len(t))
        elif first.startswith('@'):
            term = first[1:].strip()
            desc = ' '.join(l.strip() for l in lines[1:])
            out.append(term + '\n' + textwrap.fill(desc, W, initial_indent='    ', subsequent_indent='    ', break_on_hyphens=False, break_long_words=False))
        elif re.match(r'(- |\d+\. )', first):
            items = []
            for l in lines:
                if re.match(r'(- |\d+\. )', l):
                    items.append(l)
                else:
                    items[-1] += ' ' + l.strip()
            res = []
            for it in items:
                m = re.match(r'(- |\d+\. )', it)
                ind = ' ' * len(m.group(1))
                res.append(textwrap.fill(it, W, subsequent_indent=ind, break_on_hyphens=False, break_long_words=False))
            out.append('\n'.join(res))
        else:
            out.append(textwrap.fill(' '.join(l.strip() for l in lines), W, break_on_hyphens=False, break_long_words=False))
    return '\n\n'.join(out) + '\n'


def write(path, src, raw=False):
    text = src if raw else render(src)
    for i, l in enumerate(text.split('\n')):
        assert len(l) <= (80 if raw else W), (path, i, l)
    with open(path, 'w', encoding='cp1252', newline='\r\n') as f:
        f.write(text)


def short_version(cmakelists):
    with open(cmakelists, encoding='utf-8') as f:
        m = re.search(r'project\(\s*BlinkwoodDivo\s+VERSION\s+(\d+)\.(\d+)', f.read())
    assert m, cmakelists + ' names no version in project()'
    return m.group(1) + '.' + m.group(2)


if __name__ == '__main__':
    here = os.path.dirname(os.path.abspath(__file__))
    data = os.path.join(here, '..', '..', 'data')
    version = short_version(os.path.join(here, '..', '..', 'CMakeLists.txt'))
    for name in ('help.txt', 'guida.txt', 'ReadMe.txt', 'Leggimi.txt'):
        with open(os.path.join(here, name + '.src'), encoding='utf-8') as f:
            write(os.path.join(data, name), f.read().replace('{VERSION}', version))
