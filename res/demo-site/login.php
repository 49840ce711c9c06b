<!doctype html>
<html lang="zh-CN">
<head>
<meta charset="utf-8">
<title>Orvane</title>
<link rel="stylesheet" href="/site.css">
<style>
  body { display: grid; place-items: center; }
  #stage { width: min(92vw, 1180px); aspect-ratio: 16 / 9; position: relative; overflow: hidden;
           border-radius: 6px; background: linear-gradient(160deg, #1e3a4a, #0d1820 60%, #2b1a10); }
  #sun { position: absolute; width: 120px; height: 120px; border-radius: 50%;
         background: radial-gradient(#fff2c0, #f0a040 60%, transparent 70%);
         animation: drift 12s linear infinite alternate; }
  @keyframes drift { from { left: 5%; top: 60%; } to { left: 80%; top: 10%; } }
  #status { position: absolute; left: 16px; bottom: 12px; font-size: 13px; color: #cfe4ee; }
  #calls { position: absolute; right: 16px; bottom: 12px; margin: 0; font-size: 12px;
           color: #cfe4ee; white-space: pre-wrap; text-align: right; }
  #alert { position: absolute; right: 16px; top: 12px; }
</style>
</head>
<body>
<div id="stage"><div id="sun"></div><div id="status"></div><pre id="calls"></pre>
<button id="alert" type="button" onclick="alert('欢迎回来')">提示</button></div>
<script>
// The launcher's game window calls these two functions; each call is shown on the page with
// what it was called with.
var soundOn = true;
function showCall(name, args) {
  window.lastCall = { name: name, args: Array.prototype.slice.call(args) };
  var text = name + '(' + Array.prototype.map.call(args, function (a) {
    return JSON.stringify(a);
  }).join(', ') + ')';
  document.getElementById('calls').textContent = text;
}
function render() {
  var server = location.hostname.split('.')[0];
  document.getElementById('status').textContent =
      '服务器 ' + server + ' · 声音' + (soundOn ? '开' : '关');
}
function openSound(flag) {
  showCall('openSound', arguments);
  soundOn = String(flag) !== '0';
  render();
  return soundOn ? '1' : '0';
}
function showFlashplayerController() {
  showCall('showFlashplayerController', arguments);
  return '1';
}
render();
</script>
</body>
</html>
