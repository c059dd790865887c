// Linked with every object of the skill animation kit and none of the
// animations: it builds only while the kit calls nothing that a block or the
// registry defines.
int main() { return 0; }
