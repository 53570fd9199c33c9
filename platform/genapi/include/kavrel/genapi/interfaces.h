// The interfaces of a node map and its features.
//
// An application may implement them for a camera of its own. A node is then one object that derives from INode and
// from the interface of its kind; only the pure virtual functions are needed.
//
// Errors: AccessException if the access mode forbids a read or write, OutOfRangeException for a value outside the
// limits, InvalidArgumentException for a text or number that names no value.
//
// `verify` asks for the value to be checked against the limits, or a value read against the available entries. The
// access mode, and the availability of an entry that is written, are always checked. `ignoreCache` asks the device even
// for a cached value.
#pragma once

#include <kavrel/gcbase/exception.h>
#include <kavrel/gcbase/gcstring.h>
#include <kavrel/gcbase/lock.h>

#include <cstdint>
#include <vector>

namespace GenApi {

using GenICam::AutoLock;
using GenICam::CLock;
using GenICam::gcstring;
using GenICam::gcstring_vector;

enum EAccessMode {
    NI,  ///< Not implemented.
    NA,  ///< Not available at present.
    WO,
    RO,
    RW,
};

enum EVisibility { Beginner, Expert, Guru, Invisible };

enum ENameSpace { Custom, Standard };

/// How a display should show a number.
enum ERepresentation { Linear, Logarithmic, Boolean, PureNumber, HexNumber, IPV4Address, MACAddress };

/// How a display should write a float.
enum EDisplayNotation { fnAutomatic, fnFixed, fnScientific };

class INode;
using NodeList_t = std::vector<INode*>;

class KAVREL_API IBase {
public:
    virtual EAccessMode GetAccessMode() const = 0;
    virtual ~IBase() = default;
    /// Assigning one feature to another would look as if it copied the value.
    IBase& operator=(const IBase&) = delete;

protected:
    IBase() = default;
    IBase(const IBase&) = default;
};

class KAVREL_API INode : public virtual IBase {
public:
    virtual gcstring GetName() const = 0;
    /// Whether the value belongs in a feature file.
    virtual bool IsStreamable() const = 0;
    /// The features that have a value of their own for each value of this one.
    virtual void GetSelectedFeatures(NodeList_t& features) const { features.clear(); }

    virtual gcstring GetDisplayName() const { return GetName(); }
    virtual gcstring GetToolTip() const { return {}; }
    virtual gcstring GetDescription() const { return {}; }
    virtual EVisibility GetVisibility() const { return Beginner; }
    virtual ENameSpace GetNameSpace() const { return Custom; }
    /// The milliseconds after which a display should read the value again, or -1 if it does not change by itself.
    virtual std::int64_t GetPollingTime() const { return -1; }
    /// The selectors whose value decides which value this feature shows.
    virtual void GetSelectingFeatures(NodeList_t& selectors) const { selectors.clear(); }
    /// A node that shows the same thing in another way, or null.
    virtual INode* GetAlias() const { return nullptr; }
    /// A node of another kind that stands for this one, or null.
    virtual INode* GetCastAlias() const { return nullptr; }
    /// The identifier, in hexadecimal, of the device's event that this feature reports, or empty.
    virtual gcstring GetEventID() const { return {}; }
};

class KAVREL_API IValue : public virtual IBase {
public:
    virtual INode* GetNode() { return dynamic_cast<INode*>(this); }
    virtual gcstring ToString(bool verify = false, bool ignoreCache = false) const = 0;
    virtual void FromString(const gcstring& text, bool verify = true) = 0;
};

class KAVREL_API IInteger : public virtual IValue {
public:
    virtual std::int64_t GetValue(bool verify = false, bool ignoreCache = false) const = 0;
    virtual void SetValue(std::int64_t value, bool verify = true) = 0;
    virtual std::int64_t GetMin() const = 0;
    virtual std::int64_t GetMax() const = 0;
    /// The step between valid values, counted from the minimum.
    virtual std::int64_t GetInc() const = 0;
    /// If it takes only the values of a list: those of them within the limits, in increasing order, whatever the step.
    /// Otherwise empty.
    virtual std::vector<std::int64_t> GetValidValues() const { return {}; }
    virtual gcstring GetUnit() const { return {}; }
    virtual ERepresentation GetRepresentation() const { return PureNumber; }

    IInteger& operator=(std::int64_t value) {
        SetValue(value);
        return *this;
    }
};

class KAVREL_API IFloat : public virtual IValue {
public:
    virtual double GetValue(bool verify = false, bool ignoreCache = false) const = 0;
    virtual void SetValue(double value, bool verify = true) = 0;
    virtual double GetMin() const = 0;
    virtual double GetMax() const = 0;
    /// The step that a control should take, or 0 for none. Values between steps are not refused.
    virtual double GetInc() const { return 0; }
    virtual gcstring GetUnit() const { return {}; }
    virtual ERepresentation GetRepresentation() const { return PureNumber; }
    virtual EDisplayNotation GetDisplayNotation() const { return fnAutomatic; }
    /// The digits that a display should show.
    virtual std::int64_t GetDisplayPrecision() const { return 6; }

    IFloat& operator=(double value) {
        SetValue(value);
        return *this;
    }
};

class KAVREL_API IBoolean : public virtual IValue {
public:
    virtual bool GetValue(bool verify = false, bool ignoreCache = false) const = 0;
    virtual void SetValue(bool value, bool verify = true) = 0;
};

class KAVREL_API IString : public virtual IValue {
public:
    virtual gcstring GetValue(bool verify = false, bool ignoreCache = false) const = 0;
    virtual void SetValue(const gcstring& value, bool verify = true) = 0;
    /// The longest value, in bytes, that the node can hold.
    virtual std::int64_t GetMaxLength() const { return INT64_MAX; }
};

class KAVREL_API ICommand : public virtual IBase {
public:
    virtual void Execute(bool verify = true) = 0;
    /// Whether the device has finished what the last Execute began.
    virtual bool IsDone(bool /*verify*/ = true) { return true; }
};

/// One choice of an enumeration. It can be chosen while it is available.
class KAVREL_API IEnumEntry : public virtual IBase {
public:
    virtual std::int64_t GetValue() const = 0;
    virtual gcstring GetSymbolic() const = 0;
    /// A number that the entry stands for, such as the gain of a gain step.
    virtual double GetNumericValue() const { return static_cast<double>(GetValue()); }
    /// Whether the device leaves this entry by itself once it has done what it stands for.
    virtual bool IsSelfClearing() const { return false; }
};

/// Its text is the symbolic name of the current entry.
class KAVREL_API IEnumeration : public virtual IValue {
public:
    virtual std::int64_t GetIntValue(bool verify = false, bool ignoreCache = false) const = 0;
    virtual void SetIntValue(std::int64_t value, bool verify = true) = 0;
    /// All entries, available or not. Each is an IEnumEntry.
    virtual void GetEntries(NodeList_t& entries) const = 0;
    /// Null if there is none.
    virtual IEnumEntry* GetEntryByName(const gcstring& symbolic) const = 0;
};

/// A block of bytes in the device. Its text is the bytes in hexadecimal, in the order of their addresses.
class KAVREL_API IRegister : public virtual IValue {
public:
    /// `length` must be that of the register.
    virtual void Set(const std::uint8_t* buffer, std::int64_t length, bool verify = true) = 0;
    virtual void Get(std::uint8_t* buffer, std::int64_t length, bool verify = false, bool ignoreCache = false) = 0;
    virtual std::int64_t GetLength() const = 0;
    virtual std::int64_t GetAddress() const = 0;
};

class KAVREL_API ICategory : public virtual IBase {
public:
    virtual void GetFeatures(NodeList_t& features) const = 0;
};

/// The registers of a device. A node map calls its ports while it holds its lock.
class KAVREL_API IPort : public virtual IBase {
public:
    virtual void Read(void* buffer, std::int64_t address, std::int64_t length) = 0;
    virtual void Write(const void* buffer, std::int64_t address, std::int64_t length) = 0;
};

/// A device's features. The map owns its nodes.
class KAVREL_API INodeMap {
public:
    /// Null if there is none.
    virtual INode* GetNode(const gcstring& name) const = 0;
    /// All nodes, in the order in which their values are saved.
    virtual void GetNodes(NodeList_t& nodes) const = 0;
    /// Every read and write holds this lock. Hold it yourself to make one step of several.
    virtual CLock& GetLock() const = 0;
    /// Forgets the cached registers, after the device has changed by itself.
    virtual void InvalidateNodes() const {}
    /// Puts a device behind a port node, and returns whether there is one of that name. The port stays the caller's,
    /// and must live while nodes are used. Null disconnects.
    virtual bool Connect(IPort* /*port*/, const gcstring& /*portName*/) const { return false; }

    virtual gcstring GetDeviceName() const { return {}; }
    virtual gcstring GetVendorName() const { return {}; }
    virtual gcstring GetModelName() const { return {}; }

protected:
    virtual ~INodeMap() = default;
};

/// How the owner of a node map gets rid of it.
class KAVREL_API IDestroy {
public:
    virtual void Destroy() noexcept = 0;

protected:
    virtual ~IDestroy() = default;
};

constexpr bool IsAvailable(EAccessMode mode) {
    return mode != NI && mode != NA;
}

constexpr bool IsReadable(EAccessMode mode) {
    return mode == RO || mode == RW;
}

constexpr bool IsWritable(EAccessMode mode) {
    return mode == WO || mode == RW;
}

inline bool IsAvailable(const IBase* node) {
    return node != nullptr && IsAvailable(node->GetAccessMode());
}

inline bool IsReadable(const IBase* node) {
    return node != nullptr && IsReadable(node->GetAccessMode());
}

inline bool IsWritable(const IBase* node) {
    return node != nullptr && IsWritable(node->GetAccessMode());
}

}  // namespace GenApi
