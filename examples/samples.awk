# Joins the C++ blocks of Markdown files into one source file.
BEGIN { print "#include <kavrel/utility.h>\n#include <iostream>\nusing namespace Kavrel;" }
/^```$/ { inside = 0 }
inside { print }
/^```cpp$/ { inside = 1; printf "#line %d \"%s\"\n", FNR + 1, FILENAME }
