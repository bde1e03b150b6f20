# One set of warnings for every target of the project, clean at all times. QUORRELIN_WERROR turns
# them into errors; the test script turns it on in CI, so a new warning cannot land.
option(QUORRELIN_WERROR "Treat compiler warnings as errors" OFF)

set(QUORRELIN_WARNINGS
    -Wall
    -Wextra
    -Wpedantic
    -Wshadow
    -Wnon-virtual-dtor
    -Wcast-align
    -Wunused
    -Wformat=2)

function(quorrelin_warnings target)
  target_compile_options(${target} PRIVATE ${QUORRELIN_WARNINGS} $<$<BOOL:${QUORRELIN_WERROR}>:-Werror>)
endfunction()

# Implicit narrowing and sign changes, for the layers whose code handles sizes and offsets of whole
# files: a length that silently wraps there is a wrong count, not a crash. Only the layer's own
# sources get them; its headers must stay clean too, since those sources include them.
set(QUORRELIN_CONVERSION_WARNINGS -Wconversion -Wsign-conversion)

function(quorrelin_strict_conversions target)
  target_compile_options(${target} PRIVATE ${QUORRELIN_CONVERSION_WARNINGS})
endfunction()
