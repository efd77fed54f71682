# The logic that is bytes in, bytes out: the core library on every platform, and the whole of
# what the fuzz targets and the benchmark build natively. Paths are absolute, so that those
# projects of their own can use the list as it is.
set(launcher_pure_sources
  # The ground floor: bytes and characters, the command tail, SSH's wire form and base64, the
  # agent's messages, and a program file's version.
  base/characters.cpp
  base/command_tail.cpp
  base/pe_version.cpp
  base/ssh_agent.cpp
  base/tokenizer.cpp
  base/wire.cpp
  # PuTTY's side: what PuTTY would connect to, and what its host-key cache and key files hold.
  putty/character_set.cpp
  putty/connection.cpp
  putty/host.cpp
  putty/host_key_cache.cpp
  putty/key_file.cpp
  putty/launch_plan.cpp
  putty/log_file.cpp
  putty/options.cpp
  putty/password_file.cpp
  putty/public_key.cpp
  putty/session_name.cpp
  putty/settings.cpp
  # TeraTerm's side: how TeraTerm is told, and its known-hosts file.
  teraterm/checks.cpp
  teraterm/command_line.cpp
  teraterm/known_hosts.cpp
  teraterm/settings_folder.cpp
  teraterm/terminal_connection.cpp
  teraterm/terminal_values.cpp
  # The registry path's root, read without calling Windows.
  windows/root_keys.cpp
)
list(TRANSFORM launcher_pure_sources PREPEND "${CMAKE_CURRENT_LIST_DIR}/../")
