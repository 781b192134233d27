// grocer: the store opens here.
#include "app/app.h"

int main(int argc, char** argv) { return grocer::RunApp(argc, argv); }
