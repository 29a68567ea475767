/* What the dialogue costs at the least: the same bytes on standard output, written by the
 * same flushes (each prompt, each line end), and the same entries read from stdio in the
 * same order. It is a yardstick for bench/run.sh, not a second program: it takes
 * well-formed entries only, computes in plain double (the sample's digits are the same),
 * and stops with status 1 at anything else, without the program's messages. */
#include <stdio.h>
#include <stdlib.h>

static const char rule80[] =
    "================================================================================";
static const char rule52[] = "====================================================";

/* A line end flushes, as it does in the dialogue: one write per line. */
static void line(const char* text) {
    fputs(text, stdout);
    fputc('\n', stdout);
    fflush(stdout);
}

/* The prompt is flushed before the read that answers it, as in the dialogue. */
static void prompt(const char* text) {
    fputs(text, stdout);
    fflush(stdout);
}

/* Input ended or held something this yardstick does not read: leave the shell's prompt on
 * a fresh line, as the dialogue does. */
static int stop(int between_estimates, int ended) {
    line("");
    if (ended && between_estimates) return 0;
    fputs(ended ? "plain_dialogue: input ended inside an estimate\n"
                : "plain_dialogue: cannot read an entry\n",
          stderr);
    return 1;
}

#define READ(format, where, first)                    \
    do {                                              \
        const int got = scanf(format, where);         \
        if (got != 1) return stop(first, got == EOF); \
    } while (0)

int main(void) {
    /* The size of the C++ library's buffer on standard input, so that both make the same
     * reads from a file. */
    static char input_buffer[8191];
    setvbuf(stdin, input_buffer, _IOFBF, sizeof input_buffer);

    for (;;) {
        double bullet_cost, powder_cost, powder_lbs, primer_cost, grains, brass_cost;
        int bullets, primers, reloads, casings;
        char bulk, again;

        line("");
        line("");
        fputs(rule80, stdout);
        line("\t\t\t\tVantorel");
        line(rule80);
        prompt("Enter cost/box of bullets (projectiles): $");
        READ("%lf", &bullet_cost, 1);
        prompt("Enter number of bullets/box: ");
        READ("%d", &bullets, 0);
        prompt("Enter cost/can of powder: $");
        READ("%lf", &powder_cost, 0);
        prompt("Enter number of lbs. of powder in can: ");
        READ("%lf", &powder_lbs, 0);
        prompt("Enter cost/box of primers: $");
        READ("%lf", &primer_cost, 0);
        prompt("Enter number of primers/box: ");
        READ("%d", &primers, 0);
        prompt("Enter grains of powder in the load: ");
        READ("%lf", &grains, 0);
        prompt("Enter average number of reloads you get per casing: ");
        READ("%d", &reloads, 0);
        line("With reloading you can sometimes reload shot factory brass");
        line("or you can usually buy brass in bulk.");
        line("");
        prompt("Will you be buying brass in bulk? (Y/N): ");
        READ(" %c", &bulk, 0);
        if (bulk == 'Y' || bulk == 'y') {
            prompt("Enter cost of package of brass: $");
            READ("%lf", &brass_cost, 0);
            prompt("Enter number of casings/package: ");
            READ("%d", &casings, 0);
        } else {
            prompt("Enter cost of box of factory rounds: $");
            READ("%lf", &brass_cost, 0);
            prompt("Enter number of rounds/box: ");
            READ("%d", &casings, 0);
        }

        {
            const double brass = brass_cost / casings / reloads;
            const double cost = bullet_cost / bullets + brass +
                                powder_cost / powder_lbs / 7000.0 * grains + primer_cost / primers;
            line("");
            line(rule52);
            printf("Estimated cost for this loading is: $%g", cost);
            line("");
            line(rule52);
            line("");
        }

        prompt("Again? (Y/N): ");
        READ(" %c", &again, 1);
        if (again != 'Y' && again != 'y') break;
    }
    return ferror(stdout) ? 1 : 0;
}
