list(APPEND RW_SOURCES src/run/conversion.cc src/run/conversion_status.cc src/run/import_report.cc)
