/* cpu_time: runs a program and prints the CPU seconds (user + system) it and its
 * children used, to the microsecond, on standard error; the program's exit code is
 * its own. /usr/bin/time rounds to hundredths, too coarse for a 3-second song.
 *
 * usage: cpu_time PROGRAM [ARG...]
 */
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: %s PROGRAM [ARG...]\n", argv[0]);
        return 2;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    int status = 0;
    struct rusage usage;
    if (wait4(pid, &status, 0, &usage) != pid)
        return 2;
    const double seconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 +
                           usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
    fprintf(stderr, "%.4f\n", seconds);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
