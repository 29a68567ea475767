#ifndef VANTOREL_IO_FAILURE_H
#define VANTOREL_IO_FAILURE_H

// A read or a write that failed: none, or a failure with the system's reason when it gave one.
struct io_failure {
    bool failed = false;
    // errno of the failure; 0 when the system gave none.
    int reason = 0;
};

#endif
