/*
 * Program entry point: passes the command line unchanged to TrasvexMain.
 */
#include "UTrasvex.h"

int main(int argc, char *argv[]) { return TrasvexMain(argc, argv); }
