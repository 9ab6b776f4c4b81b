# Read by ctest itself before it starts a test, so every test, and every test
# it discovers, runs with the messages it reads in one language and without a
# display, however ctest was started. A test that sets its own ENVIRONMENT
# still overrides these.
set(ENV{LC_ALL} "C")
set(ENV{QT_QPA_PLATFORM} "offscreen")
