# A browsing test through the engine starts chromium for the warm-up and for
# every page: one such program at a time. The engine finds the headless shell
# in its module folder, the programs' folder in these builds.
add_dependencies(${name} headless_shell)
# The warm-up page is fixed while the engine loads, before a test can point
# the engine at its local web service: a loopback host keeps the warm-up's
# browser from asking the network for the built-in one.
set_tests_properties(${name} PROPERTIES
  RESOURCE_LOCK chromium
  ENVIRONMENT "ZELTO_WEB_SERVICE_HOST=127.0.0.1")
