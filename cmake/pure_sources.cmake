# The launcher's logic that is bytes in, bytes out: the core library on every platform, and the
# whole of what the fuzz targets and the benchmark build natively. Paths are absolute, so that
# those projects of their own can use the list as it is.
set(launcher_pure_sources
  cmdline/options.cpp
  cmdline/password_file.cpp
  cmdline/tokenizer.cpp
  hostkeys/host_key.cpp
  hostkeys/known_hosts.cpp
  hostkeys/report.cpp
  hostkeys/teraterm_settings.cpp
  hostkeys/wire.cpp
  launch/terminal_command.cpp
  launcher/command_tail.cpp
  launcher/launch_plan.cpp
  registry/root_keys.cpp
  registry/session_name.cpp
  session/characters.cpp
  session/connection.cpp
  session/host.cpp
  session/key_file.cpp
  session/settings.cpp
  session/terminal_values.cpp
)
list(TRANSFORM launcher_pure_sources PREPEND "${CMAKE_CURRENT_LIST_DIR}/../")
