// The program of a layer's link check: it calls nothing; the link alone is the check.
int main() { return 0; }
