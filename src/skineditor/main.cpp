// ZelbarDrapel, the skin editor of Zelbar.
#include "EditorEntry.h"

int main(int argc, char *argv[])
{
    return zelbar::drapel::RunEditor(argc, argv);
}
