// Whether this document runs inside the launcher, read both ways a page may ask:
// "read/called", each "true" or "false".
function vantelClientCheck() {
  var ext = window.external;
  var read = false, called = false;
  try { read = !!(ext && ext.CB_IsOurCustomBrowser); } catch (e) {}
  try { called = ext.CB_IsOurCustomBrowser() === true; } catch (e) {}
  return read + '/' + called;
}
