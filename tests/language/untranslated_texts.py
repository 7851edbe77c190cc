#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails on an operator-visible text outside Qt's translation system, and on a
translation that is not complete.

1. Every text lupdate finds in the sources is in language/ilvor_en.ts with a
   finished English translation (the file is what lupdate would write), and
   every counted one (%n) has its Russian plural forms in ilvor_ru.ts.
2. No string literal of the program's sources outside tr(), translate() and
   QT_TRANSLATE_NOOP() holds Cyrillic letters or reads as English prose (three
   words or more), except those listed in untranslated_exceptions.txt: the
   earlier version's own texts and system messages, file-format words, and
   what only a developer reads (logged warnings).

Usage: untranslated_texts.py SOURCE_DIR LUPDATE [--sources|--translation]
"""
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

SOURCE_FOLDERS = ['app', 'chart', 'document', 'export', 'files', 'instance', 'language', 'presentation',
                  'recovery', 'series', 'seriesfile', 'session', 'settings', 'ui']
TRANSLATING = re.compile(r'(?:\btr|\btranslate|QT_TRANSLATE_NOOP|QT_TR_NOOP|QT_TR_N_NOOP|QT_TRANSLATE_N_NOOP)\s*$')
# Lines only a developer reads.
DEVELOPER = re.compile(r'\b(?:qWarning|qFatal|qCritical|qDebug|qInfo|Q_ASSERT\w*|static_assert)\s*\(')
CYRILLIC = re.compile(r'[\u0400-\u04FF]')
WORD = re.compile(r'[A-Za-z]{2,}')
# Markup and date patterns are no prose.
NOT_PROSE = re.compile(r'[<>]|=\\"|^[dMyHhmsz.:/ -]+$')


def messages(ts_path):
    found = {}
    for context in ET.parse(ts_path).getroot().iter('context'):
        name = context.find('name').text
        for message in context.iter('message'):
            translation = message.find('translation')
            forms = [f.text for f in translation.iter('numerusform')] or [translation.text]
            finished = translation.get('type') not in ('unfinished', 'obsolete', 'vanished') and all(forms)
            found[(name, message.find('source').text)] = finished
    return found


def check_translation(root, lupdate):
    problems = []
    with tempfile.TemporaryDirectory() as work:
        fresh = os.path.join(work, 'fresh_en.ts')
        subprocess.run([lupdate, '-silent', '-no-obsolete', '-locations', 'none', '-source-language', 'ru_RU',
                        '-target-language', 'en_US', *SOURCE_FOLDERS, '-ts', fresh],
                       cwd=root, check=True, stdout=subprocess.DEVNULL)
        wanted = messages(fresh)
    plurals = messages(os.path.join(root, 'language', 'ilvor_ru.ts'))
    for key in sorted(wanted):
        if '%n' in key[1] and not plurals.get(key):
            problems.append('no Russian plural forms in ilvor_ru.ts: %s: %r' % key)
    have = messages(os.path.join(root, 'language', 'ilvor_en.ts'))
    for key in sorted(wanted):
        if key not in have:
            problems.append('not in ilvor_en.ts (run the target ilvor_lupdate): %s: %r' % key)
        elif not have[key]:
            problems.append('no English translation in ilvor_en.ts: %s: %r' % key)
    for key in sorted(set(have) - set(wanted)):
        problems.append('in ilvor_en.ts but no longer in the sources: %s: %r' % key)
    return problems


def strip_comments(text):
    """Comments and character literals become blanks; strings and lines stay where they are."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            j = n if j < 0 else j
            out.append(' ' * (j - i))
            i = j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r'[^\n]', ' ', text[i:j]))
            i = j
        elif c == '"':
            j = i + 1
            while j < n and text[j] != '"':
                j += 2 if text[j] == '\\' else 1
            out.append(text[i:j + 1])
            i = j + 1
        elif c == "'" and re.search(r'(?:^|[^\w])(?:u8|u|U|L)?$', text[max(0, i - 3):i]):
            j = i + 1
            while j < n and text[j] != "'":
                j += 2 if text[j] == '\\' else 1
            out.append(' ' * (j + 1 - i))
            i = j + 1
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def inside_translation(code, position):
    """Whether the literal at position is an argument of a translating call."""
    depth = 0
    i = position - 1
    while i >= 0:
        c = code[i]
        if c == ')':
            depth += 1
        elif c == '(':
            if depth == 0:
                return bool(TRANSLATING.search(code[max(0, i - 40):i]))
            depth -= 1
        elif c in ';{}' and depth == 0:
            return False
        i -= 1
    return False


def literals(code):
    """(line number, text, start) of each literal, adjacent literals joined."""
    pattern = re.compile(r'(?:u8|u|U|L)?"((?:[^"\\\n]|\\.)*)"(?:\s*(?:u8|u|U|L)?"((?:[^"\\\n]|\\.)*)")*')
    for match in pattern.finditer(code):
        parts = re.findall(r'"((?:[^"\\\n]|\\.)*)"', match.group(0))
        yield code.count('\n', 0, match.start()) + 1, ''.join(parts), match.start()


def check_sources(root, exceptions):
    problems = []
    used = set()
    for folder in SOURCE_FOLDERS:
        for base, _, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                if not name.endswith(('.cpp', '.h', '.in')):
                    continue
                path = os.path.join(base, name)
                code = strip_comments(open(path, encoding='utf-8').read())
                lines = code.split('\n')
                for line, text, start in literals(code):
                    if lines[line - 1].lstrip().startswith('#include') or DEVELOPER.search(lines[line - 1]):
                        continue
                    prose = len(WORD.findall(text)) >= 3 and ' ' in text and not NOT_PROSE.search(text)
                    if not CYRILLIC.search(text) and not prose:
                        continue
                    if inside_translation(code, start):
                        continue
                    if text in exceptions:
                        used.add(text)
                        continue
                    problems.append('%s:%d: a text outside the translation system: "%s"'
                                    % (os.path.relpath(path, root), line, text))
    for text in sorted(set(exceptions) - used):
        problems.append('untranslated_exceptions.txt lists a text no source holds: "%s"' % text)
    return problems


def main():
    root, lupdate = sys.argv[1], sys.argv[2]
    here = os.path.dirname(os.path.abspath(__file__))
    exceptions = set()
    for line in open(os.path.join(here, 'untranslated_exceptions.txt'), encoding='utf-8'):
        line = line.rstrip('\n')
        if line and not line.startswith('#'):
            exceptions.add(line)
    # --sources: the texts outside the translation system only; --translation:
    # the translations' completeness only.
    which = sys.argv[3] if len(sys.argv) > 3 else ''
    problems = ([] if which == '--sources' else check_translation(root, lupdate)) + \
        ([] if which == '--translation' else check_sources(root, exceptions))
    for problem in problems:
        print(problem)
    if problems:
        sys.exit(1)
    print('no text outside the translation system, no translation missing')


if __name__ == '__main__':
    main()
