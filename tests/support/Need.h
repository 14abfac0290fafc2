#pragma once
#include <stdexcept>
#include <string>

namespace velmora::test {

// What a test helper looked up, or the end of the test with a message naming what is
// missing. googletest reports the exception as the test's failure and goes on with the next
// test, where a null handed back would take the whole test binary down.
template <class T>
T& Need(T* found, const std::string& what) {
    if (!found) throw std::runtime_error(what + " is missing");
    return *found;
}

}  // namespace velmora::test
