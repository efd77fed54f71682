#pragma once

// The public half of a session's key, read from the key file itself: the bytes that an agent's
// keys are compared with.

#include <optional>
#include <string>
#include <string_view>

// The public key blob (SSH's wire form) that head, the start of a key file as read by
// KeyFileHead, holds in plain text:
//  - a PuTTY key file, format 2 or 3, whatever its encryption: "PuTTY-User-Key-File-N: TYPE",
//    "Encryption: ...", "Comment: ...", "Public-Lines: COUNT", then COUNT lines of base64;
//  - a public key line as OpenSSH writes it: "TYPE BASE64", then blanks and a comment or not.
// Lines end in LF or CR LF. The blob's first string must be TYPE, and the key's fields must
// follow it as strings that fill it (a certificate, whose fields are not all strings, is not
// read). nullopt for anything else, and for a head that ends before the blob does.
std::optional<std::string> KeyFilePublicBlob(std::string_view head);
