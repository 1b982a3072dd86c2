// placeholder until the program exists
int main() { return 1; }
