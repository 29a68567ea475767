# Renders the manual page as plain text, for platforms without man:
#   cmake -DPAGE=build/vantorel.1 -DOUTPUT=vantorel.txt -P manual_text.cmake
execute_process(COMMAND groff -man -Tascii -P-cbu "${PAGE}" OUTPUT_FILE "${OUTPUT}"
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "groff could not render ${PAGE}")
endif()
