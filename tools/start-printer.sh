#!/bin/sh
# Nothing prints yet; the print service comes with the grade report.
exit 0
