#!/usr/bin/env bash
# Writes the seed corpora under corpus/, from the cases of the unit tests. Run it again after
# changing a seed here; files that libFuzzer reports as failures can be added beside them by
# hand, and this script leaves those alone.
set -euo pipefail
cd "$(dirname "$0")"

seed() {  # target, file name, bytes in printf %b notation
  mkdir -p "corpus/$1"
  printf '%b' "$3" > "corpus/$1/$2"
}

t=fuzz_command_line
seed $t plain             'launcher.exe -load x'
seed $t empty             ''
seed $t quoted-program    '"C:\\Program Files\\launcher.exe" -pw a b'
seed $t glued-program     '"C:\\a b\\launcher.exe"-load x'
seed $t white-and-control 'launcher.exe \t  \t\x01\x1f-load x  '
seed $t dbcs-program      '"C:\\\x95\x5c\\l.exe" -load "\x95\x5c "'
seed $t lead-before-blank 'a\x81 b -load c'
seed $t quoted-options    'l.exe -load "My Session" -pw "a b"'
seed $t value-is-option   'l.exe -pw -load x -load'
seed $t empty-values      'l.exe -pw  -load x -load  '
seed $t escapes           'l.exe -load a\\" b "a\\" b" \\\\"a b"'
seed $t quotes            'l.exe """ "" x "a b"c d ab"'
seed $t other-options     'l.exe -ssh -P 22 -l me host -load s -pw a -pw b'
seed $t lead-at-end       'l.exe -load \x95'

t=fuzz_registry_path
seed $t short      'HKCU\\Software\\Vendor\\Sessions'
seed $t long       'HKEY_CURRENT_USER\\Software'
seed $t root-only  'HKEY_USERS'
seed $t lower-case 'hkcu\\Software'
seed $t longer     'HKCUx\\Software'
seed $t two-seps   'HKCU\\\\a'
seed $t truncated  'HKEY_PERFORMANCE_NLSTEX'
seed $t nul-inside 'HKDD\x00\\x'
seed $t late-root  'Software\\HKCU'

# protocol, host, user, password, module path, each ended by 0x00; flag byte (1: password
# given, 2: prefix from the module path); port, little-endian.
t=fuzz_terminal_command_line
seed $t typical       'ssh\0box\0ops\0pw1\0C:\\Tools\\launcher.exe\0\x03\x16\0\0\0'
seed $t blank-user    'ssh\0box\0ops team\0abc\0C:\\Program Files (x86)\\t\\l.exe\0\x03\x16\0\0\0'
seed $t no-password   'telnet\0box\0ops team\0\0P \0\x00\x17\0\0\0'
seed $t no-host       'ssh\0\0ops\0secret\0P \0\x01\x16\0\0\0'
seed $t quotes        'ssh\0box\0o"ps\0a"b c\0C:\\\x95\x5c\\l.exe\0\x03\x16\0\0\0'
seed $t semicolon     'ssh\0box\0u;v\0x;y\t"\0\0\x01\xff\xff\xff\xff'
seed $t smallest-port '\0box\0\0\0\0\x01\0\0\0\x80'
seed $t blank-host    'ssh\0a box\0u\0\0P \0\x00\x16\0\0\0'
