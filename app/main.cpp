/*
 * Passes the process arguments to app::main and returns its exit status.
 */
#include "app/application.hpp"

int main(int argc, char** argv) { return app::main(argc, argv); }
