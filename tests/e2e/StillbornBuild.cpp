// A launcher build that ends at once without coming up. Signed like a real update, it is what
// a mirror offers in the rollback test: the old build must put itself back.
#include <cstdio>

int main() {
    std::puts("stillborn");
    return 0;
}
