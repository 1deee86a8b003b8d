// Linked into the sanitizer builds of the game and of the benchmark's game with a pad only.
// D-Bus, which SDL starts, keeps one buffer to the end of the process; without this every exit
// of such a build would report a leak and end with status 1, and no test could check the status
// the game chose.

// The leak checker looks this function up by name at start-up.
extern "C" const char* __lsan_default_suppressions();  // NOLINT(bugprone-reserved-identifier)

extern "C" const char* __lsan_default_suppressions() {  // NOLINT(bugprone-reserved-identifier)
  return "leak:libdbus-1.so\n";
}
