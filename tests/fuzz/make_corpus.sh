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
# Callers' lines, as they quote them.
seed $t mremoteng         'l.exe -load "Default Settings" -ssh -2 -l ops -pwfile \\\\.\\PIPE\\p1 -P 22 box'
seed $t winscp            'l.exe -load "<temporary session>" -pwfile "\\\\.\\PIPE\\p2"'
seed $t keepass           'l.exe -ssh alice@box.example'
seed $t gns3              'l.exe -telnet 10.0.0.5 5000 -loghost "R1"'
seed $t networkmanager    'l.exe -load "NETworkManager" -serial COM3 -sercfg 9600,8,n,1,N'
seed $t superputty        'l.exe -ssh -pw pw -P 2022 -load "Lab" -l ops box'
seed $t from-list         'l.exe @Lab Router  '
seed $t from-list-r       'l.exe &R@Lab Router'
seed $t telnet-url        'l.exe telnet://[fe80::1]:2323/'
# Sessions whose stored values try to become the terminal's options (the fake store picks
# them by the name's first byte), and values of the line that try the same.
seed $t stored-macro      'l.exe -load attack'
seed $t stored-ssh-f      'l.exe -load host-dash'
seed $t stored-f          'l.exe -load file-host'
seed $t stored-quoted     'l.exe -load quoted'
seed $t missing           'l.exe -load missing'
seed $t missing-then-host 'l.exe -load missing box'
seed $t host-then-load    'l.exe box -load s 2022'
seed $t values-not-hosts  'l.exe -m -load -loghost box -hostkey -P x -i'
seed $t line-macro        'l.exe -load s "box /M=x.ttl" -l "-ssh-f=F" -L "80:a:1 /M=x" -pw "a;b"'
seed $t line-quotes       'l.exe -pw "a;b\\"c" -i "k y" -sessionlog "C:\\l;x.log" -pwfile xno box'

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

# fuzz_terminal_command_line: a flag byte, module path, Windows user and current directory,
# then session values and command-line items, each introduced by its place in the target's
# tables (see the target). Texts end with 0x00, numbers are four bytes little-endian.
values=(Protocol HostName PortNumber UserName UserNameFromEnvironment PublicKeyFile
        PortForwardings AgentFwd X11Forward Compression AddressFamily SshProt SerialLine
        SerialSpeed SerialDataBits SerialStopHalfbits SerialParity SerialFlowControl LineCodePage
        WinTitle LogType LogFileName ProxyMethod ProxyType ProxySOCKSVersion ProxyHost ProxyPort
        ProxyUsername ProxyPassword ProxyExcludeList ProxyLocalhost TryAgent SshNoShell)
items=(HOST -pw -pwfile -l -i -P -L -R -D -sercfg -sessionlog -ssh -telnet -raw -serial -rlogin
       -1 -4 -6 -A -X -C -N -noagent)
valued_items=11  # those with a value come first, the bare word included
at() {  # position of $1 in the array named $2
  local -n list=$2
  local i
  for i in "${!list[@]}"; do [ "${list[$i]}" = "$1" ] && { echo "$i"; return; }; done
  echo "no such entry: $1" >&2; exit 1
}
byte() { printf '\\x%02x' "$1"; }
start() { printf '%s%s\\x00%s\\x00%s\\x00' "$(byte "$1")" "$2" "$3" "$4"; }  # flags module user dir
t() { printf '%s%s\\x00' "$(byte "$(at "$1" values)")" "$2"; }
n() {
  local v=$2
  printf '%s%s%s%s%s' "$(byte "$(at "$1" values)")" "$(byte $((v & 255)))" \
    "$(byte $((v >> 8 & 255)))" "$(byte $((v >> 16 & 255)))" "$(byte $((v >> 24 & 255)))"
}
o() {  # a command-line item, with its value when it takes one
  local i
  i=$(at "$1" items)
  printf '%s' "$(byte $((${#values[@]} + i)))"
  if ((i < valued_items)); then printf '%s\\x00' "$2"; fi
}

t=fuzz_terminal_command_line
rm -f corpus/$t/{typical,blank-user,no-password,no-host,quotes,semicolon,smallest-port,blank-host}
mod='C:\\Program Files\\TT\\launcher.exe'
H=$(start 3 "$mod" 'me' 'C:\\Users\\me')
seed $t ssh-password  "$H$(t Protocol ssh)$(t HostName box.example)$(n PortNumber 22)$(t UserName ops)$(o -pw 'a b')"
seed $t host-macro    "$H$(t HostName 'box /M=\\\\server\\share\\x.ttl /X=')$(t UserName ops)"
seed $t host-ssh-f    "$H$(t Protocol ssh)$(t HostName '-ssh-f=FILE')"
seed $t host-f        "$H$(t Protocol telnet)$(t HostName '/F=x')"
seed $t protocol-macro "$H$(t Protocol 'ssh /M=x.ttl')$(t HostName box)$(n PortNumber 2022)"
seed $t forward-macro "$H$(t HostName box)$(t PortForwardings 'L80=a:1 /M=x,D1080=')$(n X11Forward 1)"
seed $t title-quotes  "$H$(t HostName box)$(t WinTitle 'a;b "c" d')$(n LogType 2)$(t LogFileName 'C:\\Logs\\&H x.log')"
seed $t serial        "$H$(t Protocol serial)$(t SerialLine 'COM3')$(n SerialSpeed 115200)$(n SerialDataBits 7)$(n SerialStopHalfbits 4)$(n SerialParity 2)$(n SerialFlowControl 2)"
seed $t ipv6          "$(start 1 'C:\\\x95\x5c\\l.exe' me '')$(t HostName 'fe80::1')$(n PortNumber 2222)$(n AddressFamily 2)"
seed $t key-user-at   "$H$(t HostName 'a@b@gw')$(t PublicKeyFile 'C:\\k y.ppk')$(n AgentFwd 1)$(n Compression 1)"
seed $t proxy         "$H$(t HostName box)$(n ProxyMethod 3)$(t ProxyHost proxy.corp)$(n ProxyPort 8080)$(t ProxyUsername 'u s')$(t ProxyPassword 'p@ss;')"
seed $t line-serial   "$H$(o -serial)$(o HOST COM4)$(o -sercfg '9600,8,n,1,N')$(t WinTitle 'R1')"
seed $t line-options  "$(start 2 P ops '')$(t HostName box)$(o -l 'x"y')$(o -L '80:a:1 /M=x')$(o -P 2200)$(o -4)$(o -N)$(n UserNameFromEnvironment 1)"
seed $t charset-telnet "$H$(t Protocol telnet)$(t HostName box)$(t LineCodePage 'KOI8-R')$(t UserName 'o"ps')$(o -pwfile 'p;w')"
seed $t module-semicolon "$(start 3 'C:\\Tools;old\\launcher.exe' me '')$(t HostName box)"

# fuzz_host_key_cache: a flag byte (1: REG_SZ), the value's name, 0x00, its data.
ed='0x71713f58db65394aa30b36ee41b08a93c0fed5984571c1c7e7c945aaab140b56,0x73f675299baa91f4ae27b3f6f62e7dfe025eaa28b15384b7a5bbbe35bf89775b'
t=fuzz_host_key_cache
seed $t ed25519      "\\x01ssh-ed25519@2222:server.example\\x00$ed"
seed $t ed25519-odd  '\x01ssh-ed25519@22:a\x000x1,0x7fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff'
seed $t rsa          '\x01rsa2@22:box.example\x000x10001,0xc0ffee00000000000000000000000001'
seed $t dss          '\x01dss@2022:10.0.0.1\x000x80,0x1,0x00ff,0xABC'
seed $t p256         '\x01ecdsa-sha2-nistp256@22:fe80::1\x00nistp256,0x1,0xffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff'
seed $t p384         '\x01ecdsa-sha2-nistp384@22:%2Ehost\x00nistp384,0x0,0x2'
seed $t p521         '\x01ecdsa-sha2-nistp521@65535:::ffff:192.0.2.1\x00nistp521,0x1ff,0x1'
seed $t wrong-curve  '\x01ecdsa-sha2-nistp256@22:a\x00nistp384,0x1,0x1'
seed $t ed448        '\x01ssh-ed448@22:a\x000x1,0x1'
seed $t wildcard     "\\x01ssh-ed25519@22:%2A.example\\x00$ed"
seed $t newline      "\\x01ssh-ed25519@22:a%0Ab\\x00$ed"
seed $t not-text     "\\x00ssh-ed25519@22:a\\x00$ed"
seed $t no-port      "\\x01ssh-ed25519@:a\\x00$ed"
seed $t nul-in-data  '\x01rsa2@22:a\x000x3\x00,0x5'

# fuzz_known_hosts: the old file's length in two bytes, little-endian, the file, then cache
# values, one a line: name, tab, data.
file_seed() {  # name, file, cache lines
  local length
  length=$(printf '%b' "$2" | wc -c)
  seed fuzz_known_hosts "$1" "$(byte $((length & 255)))$(byte $((length >> 8)))$2$3"
}
key='ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIFt3ib81vrult4RTsSiqXgL+fS729rMnrvSRqpspdfZz'
file_seed empty        '' "ssh-ed25519@2222:server.example\\t$ed\\nrsa2@22:box\\t0x80,0x7fff"
file_seed present      "[server.example]:2222 $key\\r\\n" "ssh-ed25519@2222:server.example\\t$ed"
file_seed list         "a,[server.example]:2222,b $key comment\\n# c\\n" "rsa2@22:a\\t0x3,0x5"
file_seed no-line-end  "box ssh-rsa AAAAB3NzaC1yc2EAAAACAIAAAAACf/8=" "ssh-ed25519@22:box\\t$ed"
file_seed lone-cr      "box $key\\r" "ssh-ed25519@22:box\\t$ed"
file_seed patterns     "*.example,!a $key\\n[b]:* $key\\nb? $key\\n" "ssh-ed25519@22:b\\t$ed"
file_seed bad-lines    "[a] $key\\n[a]:0 $key\\na,,b $key\\na ssh-ed25519 AA*A\\na\\x00 $key\\n" ''
file_seed ipv6         "[fe80::1]:2022 $key\\r\\n::1 $key\\r\\n" ''

# fuzz_agent_answer: the shared memory from its start.
ed='\x00\x00\x00\x33\x00\x00\x00\x0bssh-ed25519\x00\x00\x00\x20ABCDEFGHIJKLMNOPQRSTUVWXYZ012345'
t=fuzz_agent_answer
seed $t two-keys    "\\x00\\x00\\x00\\x54\\x0c\\x00\\x00\\x00\\x02$ed\\x00\\x00\\x00\\x01a\\x00\\x00\\x00\\x0b\\x00\\x00\\x00\\x07ssh-rsa\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00"
seed $t empty-agent '\x00\x00\x00\x05\x0c\x00\x00\x00\x00\x00\x00\x00\x00'
seed $t failure     '\x00\x00\x00\x01\x05\x00\x00\x00\x00'
seed $t request     '\x00\x00\x00\x01\x0b\x00\x00\x00\x00'
seed $t oversized   "\\xff\\xff\\xff\\xff\\x0c\\x00\\x00\\x00\\x01$ed\\x00\\x00\\x00\\x00"
seed $t huge-count  "\\x00\\x00\\x00\\x3f\\x0c\\xff\\xff\\xff\\xff$ed\\x00\\x00\\x00\\x00"

# fuzz_key_file_public_blob: a key file's head.
b64='AAAAC3NzaC1lZDI1NTE5AAAAILwmBp90hUXqJzFz0SPfQKezzkH97opAGDv7S1R/'
t=fuzz_key_file_public_blob
seed $t version3        "PuTTY-User-Key-File-3: ssh-ed25519\\nEncryption: none\\nComment: alice@box\\nPublic-Lines: 2\\n$b64\\nShY8\\nPrivate-Lines: 1\\nAAAA\\n"
seed $t version2-crlf   "PuTTY-User-Key-File-2: ssh-ed25519\\r\\nEncryption: aes256-cbc\\r\\nComment: a b c\\r\\nPublic-Lines: 2\\r\\n$b64\\r\\nShY8\\r\\nPrivate-Lines: 1\\r\\n"
seed $t openssh-line    "ssh-ed25519 ${b64}ShY8 alice@box\\n"
seed $t openssh-no-end  "ssh-ed25519\\t${b64}ShY8"
seed $t cut             "PuTTY-User-Key-File-3: ssh-ed25519\\nEncryption: none\\nComment: x\\nPublic-Lines: 2\\n$b64\\nSh"
seed $t wrong-type      "PuTTY-User-Key-File-3: ssh-rsa\\nEncryption: none\\nComment: x\\nPublic-Lines: 2\\n$b64\\nShY8\\n"

# fuzz_pe_version: program files' bytes. The seeds are the smallest images with a version
# resource, as the unit test makes them: a code section, then the resources.
python3 - corpus/fuzz_pe_version <<'PY'
import os, struct, sys

def image(plus=False, ms=0x0004006C, ls=0, named_name=False):
    pe, directories = 0x80, (112 if plus else 96)
    optional = pe + 24
    table = optional + directories + 16 * 8
    head = bytearray(0x200)
    head[0:2] = b'MZ'
    struct.pack_into('<I', head, 0x3C, pe)
    head[pe:pe + 4] = b'PE\0\0'
    struct.pack_into('<HH', head, pe + 4, 0x8664 if plus else 0x14C, 2)
    struct.pack_into('<H', head, pe + 20, directories + 16 * 8)
    struct.pack_into('<H', head, optional, 0x20B if plus else 0x10B)
    struct.pack_into('<I', head, optional + directories - 4, 16)
    block_at, block_size = 0x80, 92
    struct.pack_into('<II', head, optional + directories + 16, 0x2000, block_at + block_size)
    struct.pack_into('<8sIIII', head, table, b'.text', 0x20, 0x1000, 0x20, 0x200)
    struct.pack_into('<8sIIII', head, table + 40, b'.rsrc', block_at + block_size, 0x2000,
                     block_at + block_size, 0x220)
    rsrc = bytearray(b'\xcc' * block_at)
    struct.pack_into('<12xHHIIII', rsrc, 0x00, 0, 2, 3, 0x80000030, 16, 0x80000030)
    struct.pack_into('<12xHHII', rsrc, 0x30, 0, 1, 0x80000100 if named_name else 1, 0x80000050)
    struct.pack_into('<12xHHII', rsrc, 0x50, 0, 1, 0x411, 0x70)
    struct.pack_into('<IIII', rsrc, 0x70, 0x2000 + block_at, block_size, 0, 0)
    block = struct.pack('<HHH', block_size, 52, 0) + 'VS_VERSION_INFO\0'.encode('utf-16-le')
    block += b'\0\0' + struct.pack('<13I', 0xFEEF04BD, 0x10000, ms, ls, ms, ls, 0x3F, 0, 4, 1,
                                   0, 0, 0)
    return bytes(head) + b'\0' * 0x20 + bytes(rsrc) + block

seeds = {
    'teraterm4': image(),
    'teraterm5': image(ms=0x00050004, ls=0x00020001),
    'pe32-plus': image(plus=True),
    'named-name': image(named_name=True),
    'cut': image()[:-30],
}
for name, data in seeds.items():
    os.makedirs(sys.argv[1], exist_ok=True)
    with open(os.path.join(sys.argv[1], name), 'wb') as out:
        out.write(data)
PY
