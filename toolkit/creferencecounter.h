// Shared objects such as bitmaps: the creator holds the first reference,
// each further holder calls remember(), and every holder that is done calls
// forget(); the last forget() deletes the object.
#pragma once

class CReferenceCounter {
public:
    CReferenceCounter() = default;
    CReferenceCounter(const CReferenceCounter&) = delete;
    CReferenceCounter& operator=(const CReferenceCounter&) = delete;

    void remember() { ++references; }
    void forget() {
        if (--references == 0) delete this;
    }

protected:
    virtual ~CReferenceCounter() = default;

private:
    // Held and released on the user-interface thread only.
    long references = 1;
};
